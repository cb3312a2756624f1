#include "base/field_format.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct RealFieldCase {
  Real value;
  int16_t width, decimals;
  int blanks;
  const char* text;
};

// Each decimal value is the real nearest to it.
const RealFieldCase kEdgeCases[] = {
    {1234.56789L, 10, 4, 1, "1234.5679"},
    {-0.5L, 6, 3, 0, "-0.500"},
    {0.00004L, 9, 4, 3, "0.0000"},
    {0.00025L, 9, 4, 3, "0.0003"},  // just below 0.00025, but 18 digits say 25
    {-0.00004L, 9, 4, 2, "-0.0000"},
    {0.0625L, 6, 3, 1, "0.063"},  // a tie rounds up, not to even
    {87.25L, 10, 1, 6, "87.3"},
    {87.35L, 10, 1, 6, "87.4"},  // just below 87.35, but 18 digits say 8735
    {99.99996L, 9, 4, 1, "100.0000"},
    {0.000000012345L, 13, 8, 3, "0.00000001"},
    {0.000000025L, 13, 8, 3, "0.00000003"},
    {123456.78915L, 10, 4, 0, "123456.7892"},
    {0.0L, 10, 4, 4, "0.0000"},
    {-0.0L, 8, 1, 4, "-0.0"},
    {1e20L, 10, 4, 0, "100000000000000000000.0000"},
};

TEST(FormatReal, EdgeCases) {
  for (const RealFieldCase& c : kEdgeCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(c.blanks, ' ') + c.text, FormatReal(c.value, c.width, c.decimals));
  }
}

const RealFieldCase kRoundingCases[] = {
    {0x1p-3L, 6, 2, 2, "0.13"},  // 0.125: a tie, away from zero
    {-87.25L, 10, 1, 5, "-87.3"},
    {-123456.78915L, 10, 4, 0, "-123456.7892"},
    {0.99996L, 9, 4, 3, "1.0000"},  // the carry leaves the fraction
    {9.99995L, 6, 4, 0, "10.0000"},
    {0.999999995L, 13, 8, 3, "1.00000000"},
    {0.00006L, 9, 4, 3, "0.0001"},    // nothing kept: a first digit of 6 gives 1
    {0.000009L, 9, 4, 3, "0.0000"},   // below the last decimal: nothing shown
    {-1e-20L, 8, 1, 4, "-0.0"},
    {0x1p70L, 10, 4, 0, "1180591620717411300000.0000"},  // 2^70 ends in ...303424
    {1e35L, 10, 4, 0, "100000000000000000000000000000000000.0000"},
    {1234.5L, 1, 1, 0, "1234.5"},
    {1234.5L, 0, 1, 0, "1234.5"},
    {2.5L, 6, 3, 1, "2.500"},
    {std::numeric_limits<Real>::denorm_min(), 10, 4, 4, "0.0000"},
    {-std::numeric_limits<Real>::denorm_min(), 10, 4, 3, "-0.0000"},
    {std::numeric_limits<Real>::min(), 13, 8, 3, "0.00000000"},
};

TEST(FormatReal, RoundsHalfUpOnTheDecimalForm) {
  for (const RealFieldCase& c : kRoundingCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(c.blanks, ' ') + c.text, FormatReal(c.value, c.width, c.decimals));
  }
}

// From 10^36 on: 26 characters, a blank or "-" first, whatever the decimals.
const RealFieldCase kExponentCases[] = {
    {1e36L, 10, 4, 0, " 1.00000000000000000E+0036"},
    {-1e36L, 10, 4, 0, "-1.00000000000000000E+0036"},
    {1e36L, 30, 1, 4, " 1.00000000000000000E+0036"},
    {0x1.5269f76f829ca848p+121L, 6, 3, 0, " 3.51429119012006485E+0036"},
    {std::numeric_limits<Real>::max(), 13, 8, 0, " 1.18973149535723176E+4932"},
    {-std::numeric_limits<Real>::max(), 12, 5, 0, "-1.18973149535723176E+4932"},
};

TEST(FormatReal, ExponentForm) {
  for (const RealFieldCase& c : kExponentCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(c.blanks, ' ') + c.text, FormatReal(c.value, c.width, c.decimals));
  }
}

TEST(FormatInteger, Fields) {
  struct Case {
    int32_t value;
    int16_t width;
    int blanks;
    const char* text;
  };
  const Case kCases[] = {
      {5, 4, 3, "5"},
      {-12, 4, 1, "-12"},
      {123456, 4, 0, "123456"},
      {0, 0, 0, "0"},
      {0, 3, 2, "0"},
      {-5, 2, 0, "-5"},
      {7, -3, 0, "7"},
      {std::numeric_limits<int32_t>::min(), 0, 0, "-2147483648"},
      {std::numeric_limits<int32_t>::max(), 12, 2, "2147483647"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(c.blanks, ' ') + c.text, FormatInteger(c.value, c.width));
  }
}

// The character field: width - 1 blanks and then c; c alone for a width
// of 0 or 1. No report has such a field; it lives here with its cases.
std::string FormatChar(char c, int16_t width) {
  std::string text(width > 1 ? static_cast<std::size_t>(width - 1) : 0, ' ');
  text += c;
  return text;
}

TEST(FormatChar, Fields) {
  struct Case {
    char c;
    int16_t width;
    std::string text;
  };
  const Case kCases[] = {
      {'.', 0, "."},
      {' ', 7, std::string(7, ' ')},
      {' ', 39, std::string(39, ' ')},
      {'x', 1, "x"},
      {'x', -2, "x"},
      {'\x81', 3, "  \x81"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, FormatChar(c.c, c.width));
  }
}

TEST(NameDots, FillThirtyTwoColumns) {
  struct Case {
    std::size_t length;
    int dots;
  };
  const Case kCases[] = {{0, 32}, {1, 31}, {31, 1}, {32, 0}, {33, 0}, {50, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(c.dots, NameDots(c.length));
  }
}

}  // namespace
