/*
 * Turns a real into text in two stages: powers of ten scale it to an 18-digit integer, then that
 * digit string is cut and rounded in decimal. The second rounding sees only those digits, so 87.35
 * rounds up to 87.4 though its binary value lies just below. Rounding can raise the exponent, so
 * the fixed layout reads it only afterwards.
 */
#include "reference_format.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/decimal_form.h"

namespace {

constexpr Site kAtReference{unit::kFieldFormat, 0x00F0};

// The factors 10^8 ... 10^4096 are the program's own, DecimalScaleFactor,
// which the decimal form tests hold against correctly rounded literals.
constexpr Real kSmallPowers[8] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};
constexpr int kLastFactor = 9;
constexpr int kLargestScale = 4932;

uint64_t RoundToInteger(Real value) { return static_cast<uint64_t>(std::rintl(value)); }

// The cast keeps the comparison signed, so a negative width adds no blanks; longer text is never
// cut.
std::string PadToWidth(std::string text, int16_t width) {
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Zeros stand in for digits past the 18th and for nines that a carry removed.
char DigitAt(const std::string& digits, int position) {
  return position < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(position)]
                                                     : '0';
}

// With kept 0 the first digit alone decides: 0.00006 at 4 decimals becomes "1" with exponent -4.
// All nines collapse likewise, 99.99996 to "1" with exponent 2.
void RoundDigits(ReferenceDecimalForm& form, int kept) {
  if (kept < 0) {
    form.digits.clear();
    return;
  }
  if (kept >= static_cast<int>(form.digits.size())) return;
  bool roundUp = form.digits[static_cast<std::size_t>(kept)] >= '5';
  form.digits.resize(static_cast<std::size_t>(kept));
  if (!roundUp) return;
  while (!form.digits.empty() && form.digits.back() == '9') form.digits.pop_back();
  if (form.digits.empty()) {
    form.digits.push_back('1');
    ++form.exponent;
  } else {
    ++form.digits.back();
  }
}

}  // namespace

ReferenceDecimalForm MakeReferenceDecimalForm(Real value) {
  assert(std::isfinite(value));
  Real a = std::fabs(value);
  if (a == 0 || std::fpclassify(a) == FP_SUBNORMAL) return {};

  int e2 = std::ilogb(a);
  // 19728 / 65536 is just under log10(2), so this estimate can be one too low: 12 has e2 = 3 and
  // gets 0, which the 10^18 test below corrects to 1.
  int exponent = (e2 * 19728) >> 16;
  int k = 17 - exponent;
  int magnitude = std::abs(k);

  // Below about 1e-4915 the last factor goes to a * P, not to P.
  bool lastFactorApart = k > kLargestScale;
  Real scale = kSmallPowers[magnitude % 8];
  int bits = magnitude / 8;
  for (int i = 0; i <= kLastFactor; ++i) {
    if ((bits >> i & 1) == 0) continue;
    if (i == kLastFactor && lastFactorApart) continue;
    scale = Multiply(scale, DecimalScaleFactor(i), kAtReference);
  }
  Real scaled = k >= 0 ? Multiply(a, scale, kAtReference) : Divide(a, scale, kAtReference);
  // Multiplied in last because 10^k itself would overflow a Real here.
  if (lastFactorApart) scaled = Multiply(scaled, DecimalScaleFactor(kLastFactor), kAtReference);

  uint64_t n = RoundToInteger(scaled);
  if (n >= 1000000000000000000ULL) {
    n = RoundToInteger(Divide(static_cast<Real>(n), 10, kAtReference));
    ++exponent;
  }
  ReferenceDecimalForm form;
  form.digits.assign(18, '0');
  for (int position = 17; position >= 0; --position) {
    form.digits[static_cast<std::size_t>(position)] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  form.exponent = exponent;
  return form;
}

std::string FormatRealReference(Real value, int16_t width, int16_t decimals) {
  const bool negative = std::signbit(value);
  const int d = decimals > 0 ? decimals : 0;

  ReferenceDecimalForm form = MakeReferenceDecimalForm(value);
  // Zero has exponent 0, so digits[0] exists here.
  if (form.exponent >= 36) {
    std::string text(1, negative ? '-' : ' ');
    text += form.digits[0];
    text += '.';
    text.append(form.digits, 1);
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "E+%04d", form.exponent);
    text += exponent;
    return PadToWidth(std::move(text), width);
  }

  RoundDigits(form, d + form.exponent + 1);

  std::string text;
  if (negative) text += '-';
  const int e = form.exponent;
  int next = 0;
  if (e < 0) {
    text += '0';
  } else {
    for (; next <= e; ++next) text += DigitAt(form.digits, next);
  }
  if (d > 0) {
    text += '.';
    int written = 0;
    if (e < 0) {
      // Capped at d: 0.000009 at 4 decimals has five leading zeros but shows four.
      int zeros = std::min(-e - 1, d);
      text.append(static_cast<std::size_t>(zeros), '0');
      written = zeros;
    }
    for (; written < d; ++written, ++next) text += DigitAt(form.digits, next);
  }
  return PadToWidth(std::move(text), width);
}
