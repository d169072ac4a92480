#pragma once
// The values of --clock and --date as they are typed.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// "HH:MM:SS" or "HH:MM:SS.cc", each part two digits, from 00:00:00 to
// 23:59:59.99: the hundredths since midnight. Nothing for anything else
// (a part of one digit, a third decimal, a sign, a blank).
std::optional<std::int32_t> parse_time_of_day(std::string_view text);

// "YYYY-MM-DD", a day of the calendar (2028-02-29, not 2027-02-29).
// Nothing for anything else.
std::optional<std::chrono::sys_days> parse_date(std::string_view text);

}  // namespace console
