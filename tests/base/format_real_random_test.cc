// The fast decimal form and real fields against the plain step-by-step
// reference, on random reals of every kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/decimal_form.h"
#include "base/field_format.h"
#include "digit_string.h"
#include "reference_format.h"

namespace {

// The (width, decimals) pairs of the program's fields, then some that take
// the field's other ways: wide fields, many decimals, none, and a negative
// width.
struct FieldShape {
  int16_t width, decimals;
};
const FieldShape kProgramShapes[] = {{13, 8}, {10, 4}, {9, 4}, {6, 3}, {6, 4},
                                     {5, 3},  {10, 1}, {8, 1}, {11, 5}, {12, 5}};
const FieldShape kOtherShapes[] = {{0, 0},  {3, 0},   {1, 16},  {64, 8},  {65, 8},
                                   {0, 17}, {20, 30}, {0, 60},  {200, 4}, {-5, 2},
                                   {7, -3}, {63, 16}, {50, 16}, {0, 100}};

// A real from its parts: the x87 keeps the integer bit explicit, set for
// normal numbers and clear for zeros and denormals.
Real RealFromBits(bool negative, int biasedExponent, uint64_t fraction) {
  uint64_t significand = fraction & ~(uint64_t{1} << 63);
  if (biasedExponent != 0) significand |= uint64_t{1} << 63;
  const uint16_t signAndExponent =
      static_cast<uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
  Real value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent, 2);
  return value;
}

std::string Describe(Real value) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", value);
  return text;
}

// Random reals: any bit pattern of a finite real, then the binades the
// fields show in fixed form, then decimal fractions whose 18-digit forms
// end in the ties that the half-up rounding meets, then integers at the
// scaled value's own ties (exact halves before the rounding to an integer,
// and fives before the division by ten).
std::vector<Real> RandomReals() {
  std::mt19937_64 random(20240611);
  std::vector<Real> values;
  auto sign = [&] { return (random() & 1) != 0; };
  for (int i = 0; i < 40000; ++i) {
    values.push_back(RealFromBits(sign(), static_cast<int>(random() % 0x7FFF), random()));
  }
  for (int i = 0; i < 8000; ++i) {  // zeros and denormals, both signs
    values.push_back(RealFromBits(sign(), 0, i % 8 == 0 ? 0 : random() >> (random() % 64)));
  }
  for (int i = 0; i < 100000; ++i) {  // about 1e-40 to 1e40
    const int e2 = static_cast<int>(random() % 266) - 133;
    values.push_back(RealFromBits(sign(), 16383 + e2, random()));
  }
  for (int i = 0; i < 60000; ++i) {  // m / 10^j: short decimals like 87.35
    const Real m = static_cast<Real>(random() % 100000000);
    const Real scale = std::pow(10.0L, static_cast<Real>(random() % 12));
    const Real value = m / scale;
    values.push_back(sign() ? -value : value);
  }
  for (int i = 0; i < 20000; ++i) {  // k = 0: v is a itself; a + 1/2 ties
    const int e2 = 57 + static_cast<int>(random() % 3);
    const uint64_t n = (uint64_t{1} << e2) | (random() & ((uint64_t{1} << e2) - 1));
    values.push_back(static_cast<Real>(n) + 0.5L);
  }
  for (int i = 0; i < 20000; ++i) {  // k = -1: a / 10 with a ending in 5
    const uint64_t n = (uint64_t{1} << 60) + random() % (uint64_t{7} << 60);
    values.push_back(static_cast<Real>(n - n % 10 + 5));
  }
  for (int e10 = -4951; e10 <= 4932; ++e10) {  // around every power of ten
    const Real power = std::pow(10.0L, static_cast<Real>(e10));
    if (!std::isfinite(power) || power == 0) continue;
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0L));
    values.push_back(std::nextafter(power, std::numeric_limits<Real>::infinity()));
  }
  values.push_back(std::numeric_limits<Real>::max());
  values.push_back(std::numeric_limits<Real>::min());
  values.push_back(std::numeric_limits<Real>::denorm_min());
  return values;
}

const std::vector<Real>& Reals() {
  static const std::vector<Real> values = RandomReals();
  return values;
}

TEST(MakeDecimalForm, MatchesTheReferenceOnRandomReals) {
  int mismatches = 0;
  for (Real value : Reals()) {
    const ReferenceDecimalForm expected = MakeReferenceDecimalForm(value);
    const DecimalForm form = MakeDecimalForm(value);
    if (expected.digits != form.digits.view() || expected.exponent != form.exponent) {
      ADD_FAILURE() << Describe(value) << ": " << form.digits.view() << " E" << form.exponent
                    << ", expected " << expected.digits << " E" << expected.exponent;
      if (++mismatches == 10) return;
    }
  }
}

void ExpectSameFields(const FieldShape* shapes, std::size_t count, std::size_t step) {
  int mismatches = 0;
  const std::vector<Real>& values = Reals();
  for (std::size_t i = 0; i < values.size(); i += step) {
    for (std::size_t s = 0; s < count; ++s) {
      const FieldShape shape = shapes[s];
      const std::string expected = FormatRealReference(values[i], shape.width, shape.decimals);
      const FieldText field = RealField(values[i], shape.width, shape.decimals);
      if (expected != field.view()) {
        ADD_FAILURE() << Describe(values[i]) << " (" << shape.width << ", " << shape.decimals
                      << "): \"" << field.view() << "\", expected \"" << expected << "\"";
        if (++mismatches == 10) return;
      }
    }
  }
}

TEST(RealField, MatchesTheReferenceInEveryFieldTheProgramUses) {
  ExpectSameFields(kProgramShapes, std::size(kProgramShapes), 1);
}

TEST(RealField, MatchesTheReferenceInOtherFields) {
  ExpectSameFields(kOtherShapes, std::size(kOtherShapes), 7);
}

// The in-place field as the reports build it: the same text as the
// reference, nothing written beyond the room of kInPlace characters, and 0
// for a longer field.
void ExpectSamePutFields(const std::vector<Real>& values, const FieldShape* shapes,
                         std::size_t count) {
  int mismatches = 0;
  constexpr std::size_t kGuard = 16;
  for (Real value : values) {
    for (std::size_t s = 0; s < count; ++s) {
      const FieldShape shape = shapes[s];
      const std::string expected = FormatRealReference(value, shape.width, shape.decimals);
      char room[FieldText::kInPlace + kGuard];
      std::memset(room, '#', sizeof room);
      const std::size_t length = PutRealField(room, value, shape.width, shape.decimals);
      const std::string got(room, length);
      const bool fits = expected.size() <= FieldText::kInPlace;
      const bool guardKept =
          std::string_view(room + FieldText::kInPlace, kGuard) == std::string(kGuard, '#');
      if (got != (fits ? expected : std::string()) || !guardKept) {
        ADD_FAILURE() << Describe(value) << " (" << shape.width << ", " << shape.decimals
                      << "): \"" << got << "\", expected \"" << expected << "\""
                      << (guardKept ? "" : ", written beyond its room");
        if (++mismatches == 10) return;
      }
    }
  }
}

TEST(PutRealField, MatchesTheReferenceInEveryField) {
  std::vector<Real> some;
  for (std::size_t i = 0; i < Reals().size(); i += 5) some.push_back(Reals()[i]);
  ExpectSamePutFields(some, kProgramShapes, std::size(kProgramShapes));
  ExpectSamePutFields(some, kOtherShapes, std::size(kOtherShapes));
}

// Decimals with every number of integer digits, cut just behind the last
// decimal shown: a first digit cut off of 5 (the tie, rounding up), 4 and
// the nines before it (no carry), and 9s before the 5 (a carry through
// every kept digit, up to a new first digit), each as the nearest real and
// its two neighbours; in fields around the width where the short fields'
// way ends and with up to 17 decimals.
TEST(PutRealField, MatchesTheReferenceAtEveryRoundingBoundary) {
  std::mt19937_64 random(31);
  std::vector<Real> values;
  for (int d = 0; d <= 17; ++d) {
    for (int integerDigits = -d - 2; integerDigits <= 19 - d; ++integerDigits) {
      for (int kind = 0; kind < 4; ++kind) {
        std::string text;
        if (integerDigits <= 0) {
          text = "0." + std::string(static_cast<std::size_t>(-integerDigits), '0');
        }
        const int kept = integerDigits <= 0 ? d + integerDigits : integerDigits + d;
        for (int i = 0; i < std::max(kept, 0); ++i) {
          if (integerDigits > 0 && i == integerDigits) text += '.';
          char digit = kind == 2 ? '9' : static_cast<char>('0' + random() % 10);
          if (i == 0 && integerDigits > 0 && digit == '0') digit = '1';
          text += digit;
        }
        if (integerDigits > 0 && kept == integerDigits) text += '.';
        text += kind == 1 ? "4999999" : "5";
        if (kind == 3) text += std::to_string(random() % 1000);
        const Real value = std::strtold(text.c_str(), nullptr);
        for (Real v : {value, std::nextafter(value, 0.0L),
                       std::nextafter(value, std::numeric_limits<Real>::infinity())}) {
          values.push_back(v);
          values.push_back(-v);
        }
      }
    }
  }
  std::vector<FieldShape> shapes(std::begin(kProgramShapes), std::end(kProgramShapes));
  for (int16_t d = 0; d <= 17; ++d) {
    for (int16_t width : {0, 9, 30, 31, 32, 33}) shapes.push_back({width, d});
  }
  ExpectSamePutFields(values, shapes.data(), shapes.size());
}

TEST(FormatReal, IsTheRealFieldAsAString) {
  for (Real value : {0x1.5d66666666666666p+6L, -0.0L, 1e36L}) {
    for (const FieldShape& shape : kProgramShapes) {
      EXPECT_EQ(std::string(RealField(value, shape.width, shape.decimals).view()),
                FormatReal(value, shape.width, shape.decimals));
    }
  }
}

// Fields longer than the text held in place, and their copies.
TEST(FieldText, LongTextsAndCopies) {
  const std::string expected = std::string(95, ' ') + "87.35";
  FieldText field = RealField(87.35L, 100, 2);
  EXPECT_EQ(expected, field.view());
  const FieldText copy = field;
  field = RealField(1.5L, 5, 1);
  EXPECT_EQ(expected, copy.view());
  EXPECT_EQ("  1.5", field.view());
  const FieldText shortCopy = field;
  EXPECT_EQ("  1.5", shortCopy.view());
}

TEST(IntegerField, MatchesFormatIntegerEverywhere) {
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const int32_t value = static_cast<int32_t>(random()) >> (random() % 32);
    const int16_t width = static_cast<int16_t>(static_cast<int>(random() % 90) - 10);
    std::string expected = std::to_string(value);
    if (static_cast<int>(expected.size()) < width) {
      expected.insert(0, static_cast<std::size_t>(width) - expected.size(), ' ');
    }
    ASSERT_EQ(expected, IntegerField(value, width).view()) << value << " in " << width;
  }
}

}  // namespace
