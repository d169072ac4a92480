/*
 * Checks how a typed line becomes a 16-bit integer or a float, and how a double rounds to a whole
 * number with halves going to the even side. The two parsers return a verdict with a value, and
 * the value counts only when the verdict is ok. Tables of cases feed one parameterised test for
 * each function, so a new rule is usually a new row. A separate test switches the process locale
 * and must put it back for the tests that follow.
 */
#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace console {

namespace {

using V = EntryVerdict;

// Verdicts compared by name, so that a failure says which one came.
std::string name(EntryVerdict verdict) {
  // There is no default label, so a compiler that checks switches over enums can point out an
  // enumerator added later but not named here.
  switch (verdict) {
    case EntryVerdict::ok: return "ok";
    case EntryVerdict::redo: return "redo";
    case EntryVerdict::overflow: return "overflow";
  }
  // Reached only by a value outside the enumerators above; the function still has to return a
  // string.
  return "?";
}

// One typed line and what it must give. Rows with redo or overflow carry 0 as a filler that is
// never compared.
struct IntegerEntryCase {
  const char* line;
  EntryVerdict verdict;
  int value;  // when ok
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages. The
// quotes make empty and blank lines visible.
void PrintTo(const IntegerEntryCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class IntegerEntryTest : public ::testing::TestWithParam<IntegerEntryCase> {};

TEST_P(IntegerEntryTest, VerdictAndValue) {
  const IntegerEntryCase& c = GetParam();
  // Rounding comes before the range check, so the two ends differ: "-32768.5" is a half that goes
  // to the even -32768 and fits, while "32767.5" goes to the even 32768 and overflows. Syntax
  // comes before both: "99999x" is redo, although its digits alone would overflow.
  const IntegerEntry entry = parse_integer_entry(c.line);
  EXPECT_EQ(name(entry.verdict), name(c.verdict));
  if (c.verdict == V::ok) {
    EXPECT_EQ(entry.value, c.value);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NumberEntryIntegers, IntegerEntryTest,
    ::testing::Values(
        // Empty and blank lines are 0.
        IntegerEntryCase{"", V::ok, 0}, IntegerEntryCase{"   ", V::ok, 0},
        IntegerEntryCase{"\t", V::ok, 0},
        // Plain numbers, blanks around them ignored.
        IntegerEntryCase{"49", V::ok, 49}, IntegerEntryCase{"  49  ", V::ok, 49},
        IntegerEntryCase{"+7", V::ok, 7}, IntegerEntryCase{"-7", V::ok, -7},
        IntegerEntryCase{"-0", V::ok, 0}, IntegerEntryCase{"007", V::ok, 7},
        IntegerEntryCase{"0000000000000000000000012", V::ok, 12},
        // Reals round to the nearest integer, a half to the even one.
        IntegerEntryCase{"2.5", V::ok, 2}, IntegerEntryCase{"3.5", V::ok, 4},
        IntegerEntryCase{"-2.5", V::ok, -2}, IntegerEntryCase{"-3.5", V::ok, -4},
        IntegerEntryCase{"0.5", V::ok, 0}, IntegerEntryCase{".5", V::ok, 0},
        IntegerEntryCase{"1.5", V::ok, 2}, IntegerEntryCase{"2.4999", V::ok, 2},
        IntegerEntryCase{"2.5001", V::ok, 3}, IntegerEntryCase{"-0.4", V::ok, 0},
        IntegerEntryCase{".04", V::ok, 0}, IntegerEntryCase{"5.", V::ok, 5},
        // Decided on the decimal as typed, not on a double near it.
        IntegerEntryCase{"2.50000000000000000000001", V::ok, 3},
        IntegerEntryCase{"2.49999999999999999999999", V::ok, 2},
        // Exponents with E or D in either case.
        IntegerEntryCase{"1E2", V::ok, 100}, IntegerEntryCase{"1e2", V::ok, 100},
        IntegerEntryCase{"1D2", V::ok, 100}, IntegerEntryCase{"1d+2", V::ok, 100},
        IntegerEntryCase{"25E-1", V::ok, 2}, IntegerEntryCase{"35d-1", V::ok, 4},
        IntegerEntryCase{"1e-999", V::ok, 0}, IntegerEntryCase{"0e999", V::ok, 0},
        IntegerEntryCase{"3.2767E4", V::ok, 32767}, IntegerEntryCase{"4000e-2", V::ok, 40},
        // The 16-bit range, after rounding.
        IntegerEntryCase{"32767", V::ok, 32767}, IntegerEntryCase{"-32768", V::ok, -32768},
        IntegerEntryCase{"32767.4", V::ok, 32767}, IntegerEntryCase{"-32768.5", V::ok, -32768},
        IntegerEntryCase{"32768", V::overflow, 0}, IntegerEntryCase{"-32769", V::overflow, 0},
        IntegerEntryCase{"32767.5", V::overflow, 0}, IntegerEntryCase{"-32768.51", V::overflow, 0},
        IntegerEntryCase{"99999", V::overflow, 0}, IntegerEntryCase{"100000", V::overflow, 0},
        IntegerEntryCase{"65536", V::overflow, 0}, IntegerEntryCase{"1e5", V::overflow, 0},
        IntegerEntryCase{"1e999", V::overflow, 0}, IntegerEntryCase{"-1D99999999999999999999", V::overflow, 0},
        IntegerEntryCase{"123456789012345678901234567890", V::overflow, 0},
        // Not one number.
        IntegerEntryCase{"x", V::redo, 0}, IntegerEntryCase{"12x", V::redo, 0},
        IntegerEntryCase{"1,2", V::redo, 0}, IntegerEntryCase{"1 2", V::redo, 0},
        IntegerEntryCase{"1,", V::redo, 0}, IntegerEntryCase{",1", V::redo, 0},
        IntegerEntryCase{".", V::redo, 0}, IntegerEntryCase{"-", V::redo, 0},
        IntegerEntryCase{"+", V::redo, 0}, IntegerEntryCase{"--1", V::redo, 0},
        IntegerEntryCase{"- 1", V::redo, 0}, IntegerEntryCase{"1.2.3", V::redo, 0},
        IntegerEntryCase{"e5", V::redo, 0}, IntegerEntryCase{"1e", V::redo, 0},
        IntegerEntryCase{"1e+", V::redo, 0}, IntegerEntryCase{"1e2.5", V::redo, 0},
        IntegerEntryCase{"1f", V::redo, 0}, IntegerEntryCase{"0x10", V::redo, 0},
        IntegerEntryCase{"&H10", V::redo, 0}, IntegerEntryCase{"\"5\"", V::redo, 0},
        IntegerEntryCase{"inf", V::redo, 0}, IntegerEntryCase{"nan", V::redo, 0},
        // A value beyond range followed by junk is still a bad entry.
        IntegerEntryCase{"99999x", V::redo, 0}));
// clang-format on

struct SingleEntryCase {
  // Passed on as typed, with its blanks and exponent letter, since those are part of what is
  // tested.
  const char* line;
  EntryVerdict verdict;
  float value;  // when ok
};

void PrintTo(const SingleEntryCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class SingleEntryTest : public ::testing::TestWithParam<SingleEntryCase> {};

TEST_P(SingleEntryTest, VerdictAndValue) {
  const SingleEntryCase& c = GetParam();
  // A value too small for a float is not an error: "1e-50" gives 0, while "1e-40" must survive as
  // a subnormal. Only the large side overflows: "3.5e38" lies above FLT_MAX, about 3.4028235e38.
  const SingleEntry entry = parse_single_entry(c.line);
  EXPECT_EQ(name(entry.verdict), name(c.verdict));
  if (c.verdict == V::ok) {
    // EXPECT_EQ allows no tolerance, so a result one float away fails; it does treat 0 and -0 as
    // equal.
    EXPECT_EQ(entry.value, c.value);  // exactly the nearest float
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NumberEntrySingles, SingleEntryTest,
    ::testing::Values(
        SingleEntryCase{"", V::ok, 0.0f}, SingleEntryCase{" ", V::ok, 0.0f},
        SingleEntryCase{"2.5", V::ok, 2.5f}, SingleEntryCase{"-2.5", V::ok, -2.5f},
        SingleEntryCase{"0.1", V::ok, 0.1f}, SingleEntryCase{".1", V::ok, 0.1f},
        SingleEntryCase{"1D-1", V::ok, 0.1f}, SingleEntryCase{" 12.75e1 ", V::ok, 127.5f},
        SingleEntryCase{"100000", V::ok, 100000.0f},
        SingleEntryCase{"16777217", V::ok, 16777216.0f},  // the nearest float, a tie to even
        SingleEntryCase{"3.4028234e38", V::ok, FLT_MAX},
        SingleEntryCase{"-3.4028234e38", V::ok, -FLT_MAX},
        SingleEntryCase{"3.5e38", V::overflow, 0.0f}, SingleEntryCase{"-1e39", V::overflow, 0.0f},
        SingleEntryCase{"1e999", V::overflow, 0.0f},
        SingleEntryCase{"1e-999", V::ok, 0.0f}, SingleEntryCase{"1e-50", V::ok, 0.0f},
        SingleEntryCase{"1e-40", V::ok, 1e-40f},
        SingleEntryCase{"1 2", V::redo, 0.0f}, SingleEntryCase{"1,5", V::redo, 0.0f},
        SingleEntryCase{"abc", V::redo, 0.0f}, SingleEntryCase{"2.5!", V::redo, 0.0f}));
// clang-format on

TEST(NumberEntryTest, SingleEntryIgnoresTheLocale) {
  // The terminal side may switch the locale for wide characters; a locale
  // with a decimal comma must not change how "2.5" reads.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  // Under a decimal comma, a parser built on strtof would stop at the point and read 2.
  const SingleEntry entry = parse_single_entry("2.5");
  // The numeric locale belongs to the whole process, so it goes back to "C", the one a program
  // starts with, before the checks. The skip above needs no such step, because a failed setlocale
  // changes nothing.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(name(entry.verdict), "ok");
  EXPECT_EQ(entry.value, 2.5f);
}

struct RoundCase {
  double value;
  double rounded;
  // A stream shows six significant digits by default, so 2.4999999999999996 and 2.5 both print as
  // "2.5 to 2"; the index in the test name tells them apart.
  friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value << " to " << c.rounded; }
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

// The hard rows lie next to a half. For 0.49999999999999994, adding 0.5 and taking the floor would
// give 1, because the sum itself rounds up to 1. 4503599627370495.5 is 2^52 - 0.5, in the last
// range where a double can hold a half, and goes to the even 2^52. 1e300 must come back unchanged,
// which rules out a detour through an integer type.
TEST_P(RoundHalfEvenTest, NearestIntegerHalfToEven) {
  // The comparison takes -0 and 0 as equal, so the row for -0.5 accepts either sign of zero.
  EXPECT_EQ(round_half_even(GetParam().value), GetParam().rounded) << GetParam().value;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NumberEntryRounding, RoundHalfEvenTest,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                      RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                      RoundCase{-3.5, -4}, RoundCase{2.4999999999999996, 2},
                      RoundCase{2.5000000000000004, 3}, RoundCase{0.49999999999999994, 0},
                      RoundCase{-0.7, -1}, RoundCase{7, 7}, RoundCase{32767.5, 32768},
                      RoundCase{4503599627370495.5, 4503599627370496},
                      RoundCase{1e300, 1e300}));
// clang-format on

}  // namespace
}  // namespace console
