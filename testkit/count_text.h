#pragma once
// The decimal digits of a 128-bit count, for comparing and showing counts
// that GoogleTest cannot print.

#include <string>

namespace testkit {

inline std::string text(unsigned __int128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

}  // namespace testkit
