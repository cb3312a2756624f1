#include "base/decimal_form.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "decimal_form_cases.h"
#include "digit_string.h"

namespace {

TEST(DecimalScaleFactor, IsTheNearestRealToItsPowerOfTen) {
  // The compiler rounds decimal literals correctly: an independent source.
  const Real kNearest[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                             1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kNearest[i], DecimalScaleFactor(i));
  }
}

TEST(MakeDecimalForm, MatchesTheIndependentCalculation) {
  for (std::size_t i = 0; i < kDecimalFormCaseCount; ++i) {
    const DecimalFormCase& c = kDecimalFormCases[i];
    SCOPED_TRACE(c.what);
    DecimalForm form = MakeDecimalForm(c.value);
    EXPECT_EQ(c.digits, form.digits.view());
    EXPECT_EQ(c.exponent, form.exponent);
    // The sign plays no part in the digits.
    DecimalForm negative = MakeDecimalForm(-c.value);
    EXPECT_EQ(c.digits, negative.digits.view());
    EXPECT_EQ(c.exponent, negative.exponent);
  }
}

TEST(MakeDecimalForm, ZeroAndDenormalsHaveNoDigits) {
  const Real kNoDigits[] = {0.0L, -0.0L, std::numeric_limits<Real>::denorm_min(),
                            -std::numeric_limits<Real>::denorm_min(),
                            std::nextafter(std::numeric_limits<Real>::min(), 0.0L)};
  for (Real value : kNoDigits) {
    SCOPED_TRACE(static_cast<double>(value));
    DecimalForm form = MakeDecimalForm(value);
    EXPECT_EQ("", form.digits.view());
    EXPECT_EQ(0, form.exponent);
  }
}

// Every binade from the smallest normal real to the largest, at both ends:
// 18 digits that read back as the value (within the error of the scaled
// products), never an overflow, even where 10^k itself is out of range.
TEST(MakeDecimalForm, EveryBinadeReadsBackAsItsValue) {
  const Real kMax = std::numeric_limits<Real>::max();
  for (int e2 = -16382; e2 <= 16383; ++e2) {
    const Real low = std::ldexp(1.0L, e2);
    const Real high = e2 == 16383 ? kMax : std::nextafter(std::ldexp(1.0L, e2 + 1), 0.0L);
    for (Real value : {low, high}) {
      DecimalForm form = MakeDecimalForm(value);
      ASSERT_EQ(18u, form.digits.size()) << "2^" << e2;
      ASSERT_EQ(std::string::npos, form.digits.view().find_first_not_of("0123456789")) << "2^" << e2;
      std::string digits(form.digits.view());
      std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" +
                         std::to_string(form.exponent);
      Real back = std::strtold(text.c_str(), nullptr);
      ASSERT_LT(std::fabs(back - value) / value, 1e-16L) << "2^" << e2 << ": " << text;
    }
  }
}

}  // namespace
