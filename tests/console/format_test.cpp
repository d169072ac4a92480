#include "console/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace console {
namespace {

struct IntegerCase {
  long value;
  const char* text;
  friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.value << " as \"" << c.text << "\""; }
};

class FormatIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(FormatIntegerTest, SignPlaceDigitsAndOneBlank) { EXPECT_EQ(format_integer(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(FormatIntegers, FormatIntegerTest,
                         ::testing::Values(IntegerCase{5, " 5 "}, IntegerCase{-12, "-12 "}, IntegerCase{0, " 0 "},
                                           IntegerCase{32767, " 32767 "}, IntegerCase{-32768, "-32768 "},
                                           IntegerCase{std::numeric_limits<long>::min(), "-9223372036854775808 "}));

TEST(FormatIntegerText, ACopyKeepsItsOwnText) {
  std::optional<IntegerText> copy;
  {
    const IntegerText original(-4711);
    copy = original;
  }
  const IntegerText overwritten(123456789);  // reuses the stack of the original
  EXPECT_EQ(copy->text(), "-4711 ");
  EXPECT_EQ(overwritten.text(), " 123456789 ");
}

struct RealCase {
  double value;
  const char* text;
  friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.value << " as \"" << c.text << "\""; }
};

class FormatRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTest, AtMostSixteenSignificantDigits) {
  EXPECT_EQ(format_real(GetParam().value), GetParam().text) << GetParam().value;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FormatReals, FormatRealTest,
    ::testing::Values(
        // Whole numbers print as plain digits up to sixteen of them.
        RealCase{0, " 0 "}, RealCase{-0.0, " 0 "}, RealCase{1, " 1 "}, RealCase{10, " 10 "},
        RealCase{-7, "-7 "}, RealCase{13983816, " 13983816 "},
        RealCase{1e15, " 1000000000000000 "},
        RealCase{9007199254740992.0, " 9007199254740992 "},
        RealCase{9999999999999998.0, " 9999999999999998 "},
        // From 10^16 on the exponent form, trailing zeros removed.
        RealCase{1e16, " 1D+16 "}, RealCase{-1e16, "-1D+16 "}, RealCase{2.5e17, " 2.5D+17 "},
        RealCase{12345678901234567890.0, " 1.234567890123457D+19 "},
        RealCase{1e300, " 1D+300 "},
        RealCase{1.7976931348623157e308, " 1.797693134862316D+308 "},
        // Rounding to sixteen digits that carries into the next power of ten.
        RealCase{99999999999999999.0, " 1D+17 "},
        RealCase{999999999999999.95, " 1000000000000000 "},
        // Fractions: no zero before the point.
        RealCase{0.5, " .5 "}, RealCase{-0.25, "-.25 "}, RealCase{0.001, " .001 "},
        RealCase{123.456, " 123.456 "}, RealCase{-1.5, "-1.5 "},
        RealCase{1.0 / 3, " .3333333333333333 "}, RealCase{0.1 + 0.2, " .3 "},
        RealCase{1e-16, " .0000000000000001 "},
        // More than sixteen places after the point: exponent form.
        RealCase{1.5e-16, " 1.5D-16 "}, RealCase{1e-20, " 1D-20 "}, RealCase{-1e-20, "-1D-20 "},
        RealCase{0.01 / 3, " 3.333333333333334D-03 "}, RealCase{5e-324, " 5D-324 "},
        // Not produced by the programs, but printable.
        RealCase{infinity, " Inf "}, RealCase{-infinity, "-Inf "},
        RealCase{std::numeric_limits<double>::quiet_NaN(), " NaN "}));
// clang-format on

TEST(FormatRealTest, BinomialCountsPrintExactly) {
  // The counts of lotto formats are whole numbers well inside 16 digits.
  EXPECT_EQ(format_real(10.0), " 10 ");
  EXPECT_EQ(format_real(13983816.0), " 13983816 ");
  // C(80, 20) = 3535316142212174320 has 19 digits.
  EXPECT_EQ(format_real(3535316142212174320.0), " 3.535316142212174D+18 ");
}

TEST(FormatRealTest, EverySixteenDigitIntegerPrintsItsDigits) {
  // Below 2^53 every integer is a double; each must print as itself.
  for (double v = 1e15 - 3; v < 1e15 + 3; ++v) {
    EXPECT_EQ(format_real(v), " " + std::to_string(static_cast<long long>(v)) + " ");
  }
}

}  // namespace
}  // namespace console
