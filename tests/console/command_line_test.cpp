// The command line of the programs: what the arguments ask for, the values
// of --clock and --date, and the text of --help.

#include "console/real/start/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/real/start/clock_options.h"

namespace console {
namespace {

using Action = CommandLine::Action;

// Takes both value options, so parse() can use it by default and the case table can mix --clock
// and --date freely; tests that need an option refused pass their own ProgramInfo.
const ProgramInfo tamber_info{.name = "TAMBER", .clock_option = true, .date_option = true};

// Builds an argument vector as main() receives it: the program's path first, then the arguments,
// then a null pointer that argc does not count. The list is taken by value because argv needs
// writable characters, and the strings that argv points into end with this call.
CommandLine parse(std::vector<std::string> arguments, const ProgramInfo& info = tamber_info) {
  arguments.insert(arguments.begin(), "/usr/games/" + command_of(info));
  // The pointers are collected only after the insert above, since inserting at the front moves the
  // strings, and a short string may keep its characters inside the object that moved.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(arguments.size()), argv.data(), info);
}

// The rows fix a left-to-right reading in which the first argument that asks for help or version,
// or is wrong, settles the outcome. A good --clock or --date settles nothing, so "--clock=10:00:00
// --help" still gives help, while "--clock=24:00:00 --help" stops at the bad time.
TEST(CommandLine, OptionsAndWhatIsWrongWithTheOthers) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    // Compared in full, so a changed wording of a message needs its row changed too; it is empty
    // for every action except usage_error.
    std::string reason;
  };
  // clang-format off
  const Case cases[] = {
      {{}, Action::run, ""},
      {{"--"}, Action::run, ""},
      {{"-h"}, Action::help, ""},
      {{"--help"}, Action::help, ""},
      {{"--he"}, Action::help, ""},
      {{"-V"}, Action::version, ""},
      {{"--version"}, Action::version, ""},
      {{"--v"}, Action::version, ""},
      // The first one decides.
      {{"-hV"}, Action::help, ""},
      {{"-Vh"}, Action::version, ""},
      {{"--version", "--help"}, Action::version, ""},
      {{"--help", "--bogus"}, Action::help, ""},
      {{"--", "-h"}, Action::usage_error, "unexpected argument -h"},
      {{"DATA"}, Action::usage_error, "unexpected argument DATA"},
      {{"DATA", "--help"}, Action::usage_error, "unexpected argument DATA"},
      {{"-"}, Action::usage_error, "unexpected argument -"},
      {{""}, Action::usage_error, "unexpected argument "},
      {{"--bogus"}, Action::usage_error, "unknown option --bogus"},
      {{"--bogus=1"}, Action::usage_error, "unknown option --bogus=1"},
      {{"--help=1"}, Action::usage_error, "option --help takes no value"},
      {{"-x"}, Action::usage_error, "unknown option -x"},
      {{"-xh"}, Action::usage_error, "unknown option -x"},
      {{"--bogus", "-h"}, Action::usage_error, "unknown option --bogus"},
      {{"--clock=10:00:00"}, Action::run, ""},
      {{"--clock", "10:00:00", "--date=2027-01-02"}, Action::run, ""},
      {{"--clock=10:00:00", "--help"}, Action::help, ""},
      {{"--clock"}, Action::usage_error, "option --clock needs a value"},
      {{"--date"}, Action::usage_error, "option --date needs a value"},
      {{"--clock="}, Action::usage_error, "--clock= is no time of day HH:MM:SS[.cc] from 00:00:00 to 23:59:59.99"},
      {{"--clock=24:00:00", "--help"},
       Action::usage_error,
       "--clock=24:00:00 is no time of day HH:MM:SS[.cc] from 00:00:00 to 23:59:59.99"},
      {{"--date=2027-02-29"}, Action::usage_error, "--date=2027-02-29 is no day YYYY-MM-DD of the calendar"},
      {{"--clock=10:00:00", "DATA"}, Action::usage_error, "unexpected argument DATA"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each argument is quoted so that a failure tells an empty argument, shown as '', from no
    // arguments at all.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " '" + argument + "'";
    const CommandLine result = parse(c.arguments);
    EXPECT_EQ(result.action, c.action) << shown;
    EXPECT_EQ(result.reason, c.reason) << shown;
  }
}

// What --clock and --date set, the last of each counting, and only where
// the program has use for them: SPRALIN shows no date, DORVAN draws nothing
// at random.
TEST(CommandLine, ClockAndDateOnlyWhereTheProgramTakesThem) {
  // The two clock values differ so that the result shows which one won: the later 10:00:00.50 is
  // 10 x 3600 x 100 + 50 = 3600050 hundredths, where the first would have given 8639999. The date
  // between them must survive the second --clock.
  const CommandLine both = parse({"--clock=23:59:59.99", "--date=2027-01-02", "--clock=10:00:00.50"});
  ASSERT_EQ(both.action, Action::run) << both.reason;
  EXPECT_EQ(both.clock.hundredths, std::optional<std::int32_t>(3'600'050));
  EXPECT_EQ(both.clock.date, std::optional<std::chrono::sys_days>(
                                 std::chrono::sys_days{std::chrono::year{2027} / std::chrono::January / 2}));
  EXPECT_TRUE(parse({}).clock.empty());

  const ProgramInfo spralin{.name = "SPRALIN", .clock_option = true};
  EXPECT_EQ(parse({"--clock=10:00:00"}, spralin).action, Action::run);
  // An option the program does not take is reported like any unknown one, with its value still
  // attached, even though the value itself is a good date.
  EXPECT_EQ(parse({"--date=2027-01-02"}, spralin).reason, "unknown option --date=2027-01-02");
  const ProgramInfo dorvan{.name = "DORVAN", .date_option = true};
  EXPECT_EQ(parse({"--date=2027-01-02"}, dorvan).action, Action::run);
  EXPECT_EQ(parse({"--clock=10:00:00"}, dorvan).reason, "unknown option --clock=10:00:00");
}

// Times count in hundredths of a second since midnight: 12:34:56.78 is 45296 seconds, hence
// 4529678. Each field needs exactly two digits, only the hundredths may be left out, and signs,
// blanks or trailing characters refuse the whole text.
TEST(ClockOptions, TimesOfDayAsTyped) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> hundredths;
  };
  // clang-format off
  const Case cases[] = {
      {"10:00:00", 3'600'000},
      {"00:00:00", 0},
      {"00:00:00.01", 1},
      {"12:34:56.78", 4'529'678},
      {"23:59:59", 8'639'900},
      {"23:59:59.99", 8'639'999},
      {"10:00:00.05", 3'600'005},
      {"24:00:00", std::nullopt},
      {"10:60:00", std::nullopt},
      {"10:00:60", std::nullopt},
      {"9:5:3", std::nullopt},
      {"09:05:3", std::nullopt},
      {"10:00:00.5", std::nullopt},  // hundredths take two digits
      {"10:00:00.123", std::nullopt},
      {"10:00:00.", std::nullopt},
      {"", std::nullopt},
      {"ab:cd:ef", std::nullopt},
      {"10:00:0x", std::nullopt},
      {"+10:00:00", std::nullopt},
      {"-10:00:00", std::nullopt},
      {"10:-1:00", std::nullopt},
      {" 10:00:00", std::nullopt},
      {"10:00:00 ", std::nullopt},
      {"10-00-00", std::nullopt},
      {"10:00", std::nullopt},
      {"10:00:00,50", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(parse_time_of_day(c.text), c.hundredths) << "'" << c.text << "'";
}

// Beyond the fixed YYYY-MM-DD form the day must exist: 2000 is a leap year because 400 divides it,
// 2100 is not because only 100 does, so February 29 passes in one and fails in the other.
TEST(ClockOptions, DatesOfTheCalendar) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    std::optional<year_month_day> date;
  };
  // clang-format off
  const Case cases[] = {
      {"2027-01-02", year{2027} / January / 2},
      {"2028-02-29", year{2028} / February / 29},
      {"2000-02-29", year{2000} / February / 29},
      {"1999-12-31", year{1999} / December / 31},
      {"2027-02-29", std::nullopt},
      {"2100-02-29", std::nullopt},
      {"2027-04-31", std::nullopt},
      {"2027-13-01", std::nullopt},
      {"2027-00-10", std::nullopt},
      {"2027-01-00", std::nullopt},
      {"2027-1-2", std::nullopt},
      {"27-01-02", std::nullopt},
      {"02-01-2027", std::nullopt},
      {"2027/01/02", std::nullopt},
      {"", std::nullopt},
      {"yyyy-mm-dd", std::nullopt},
      {"+027-01-02", std::nullopt},
      {"2027-01-02x", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The table holds year_month_day so its rows read as dates, while parse_date gives a day
    // count; the conversion runs only where a date is expected, as an empty optional must not be
    // dereferenced.
    const std::optional<sys_days> expected = c.date ? std::optional<sys_days>(sys_days{*c.date}) : std::nullopt;
    EXPECT_EQ(parse_date(c.text), expected) << "'" << c.text << "'";
  }
}

TEST(CommandLine, HelpTellsOfTheKeysAndPlainModeWithinEightyColumns) {
  // Filled by position, so the order of the fields matters: the last two values are the clock
  // option, off, and the date option, on.
  const ProgramInfo dorvan{"DORVAN",
                           "For a three-digit daily lottery.",
                           "data3 in the current directory",
                           "SHELL (the command interpreter)",
                           false,
                           true};
  const ProgramInfo spralin{.name = "SPRALIN", .clock_option = true};
  const std::string text = help_text(dorvan);
  // rfind with position 0 can match only at the very start, so a result of 0 means the text begins
  // with these lines, and text further down cannot satisfy the check.
  EXPECT_EQ(text.rfind("Usage: dorvan [-h | --help | -V | --version]\n"
                       "              [--date=YYYY-MM-DD]\n",
                       0),
            0u)
      << text;
  for (const char* needed : {"Esc then 0", "Plain mode", "standard input", "status 0", "data3", "SHELL", "dorvan(6)",
                             "--date=YYYY-MM-DD gives the date"}) {
    EXPECT_NE(text.find(needed), std::string::npos) << needed;
  }
  // The whole text is searched, so neither the usage, the explanations nor an example may mention
  // an option this program refuses.
  EXPECT_EQ(text.find("--clock"), std::string::npos);
  EXPECT_EQ(help_text(spralin).rfind("Usage: spralin [-h | --help | -V | --version]\n"
                                     "               [--clock=HH:MM:SS[.cc]]\n",
                                     0),
            0u);
  EXPECT_NE(help_text(tamber_info).find("  tamber --clock=10:00:00 --date=2027-01-02 < tamber.answers\n"),
            std::string::npos);
  // The three programs cover date only, clock only and both, since the options change the lines of
  // the text. getline drops the newline, so 79 bounds the characters themselves and leaves the
  // last of eighty columns free.
  for (const ProgramInfo& info : {dorvan, spralin, tamber_info}) {
    std::istringstream lines(help_text(info));
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

// The form of the GNU coding standards: the command and the version on the
// first line, the version after its last space, then the copyright, the
// licence and the absence of warranty, one line each.
TEST(CommandLine, VersionGivesTheVersionCopyrightLicenceAndNoWarranty) {
  const ProgramInfo info{"SPRALIN", "", "", ""};
  std::istringstream text(version_text(info));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // Must stop the test on failure, because the checks below index up to lines[4]. str() still
  // returns the whole text although the loop has read it to the end.
  ASSERT_EQ(lines.size(), 5u) << text.str();
  EXPECT_EQ(lines[0].rfind("spralin (lotto suite) ", 0), 0u) << lines[0];
  // Takes what follows the last space. A line ending in a space would give an empty version, which
  // the next check catches; a line without a space would be taken whole and fail the check for
  // digits and dots.
  const std::string version = lines[0].substr(lines[0].rfind(' ') + 1);
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  // Only the first digit of the year is compared, so the year can change without breaking the
  // test.
  EXPECT_EQ(lines[1].rfind("Copyright (C) 2", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("License MIT", 0), 0u) << lines[2];
  EXPECT_EQ(lines[4], "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace
}  // namespace console
