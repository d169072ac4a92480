/*
 * Reads a typed time or date by fixed positions: length and separators are tested first, then each
 * part is read as digits, then the range is checked. A failure at any step gives nullopt.
 */
#include "console/real/start/clock_options.h"

namespace console {
namespace {

// The number of `count` digits at `at`, which must all be there.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> parse_time_of_day(std::string_view text) {
  // Must come first: the reads at positions 2, 5 and 8 below rely on this length.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) return std::nullopt;
  const auto hours = digits(text, 0, 2), minutes = digits(text, 3, 2), seconds = digits(text, 6, 2);
  const auto hundredths = text.size() == 11 ? digits(text, 9, 2) : std::optional<int>(0);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  // The largest, 23:59:59.99, gives 86399 * 100 + 99 = 8639999, well inside 32 bits.
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

std::optional<std::chrono::sys_days> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Without this the conversion below would carry the excess day over: 2027-02-29 would become
  // 2027-03-01.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date};
}

}  // namespace console
