#include "report/decimal_form.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr Site kAtScaleFactor{unit::kFieldFormat, 0x0011};
constexpr Site kAtScaleUp{unit::kFieldFormat, 0x0012};
constexpr Site kAtScaleDown{unit::kFieldFormat, 0x0013};
constexpr Site kAtLastFactor{unit::kFieldFormat, 0x0014};
constexpr Site kAtTenth{unit::kFieldFormat, 0x0015};

// The reals nearest to 10^8, 10^16, ..., 10^4096, each correctly rounded to
// the 64-bit significand (the first two are exact).
constexpr Real kScaleFactors[10] = {
    0x1.7d78400000000000p+26L,     // 10^8
    0x1.1c37937e08000000p+53L,     // 10^16
    0x1.3b8b5b5056e16b3cp+106L,    // 10^32
    0x1.84f03e93ff9f4daap+212L,    // 10^64
    0x1.27748f9301d319c0p+425L,    // 10^128
    0x1.54fdd7f73bf3bd1cp+850L,    // 10^256
    0x1.c633415d4c1d238ep+1700L,   // 10^512
    0x1.92eceb0d02ea182ep+3401L,   // 10^1024
    0x1.3d1676bb8a7abbcap+6803L,   // 10^2048
    0x1.88c0a40514412f36p+13606L,  // 10^4096
};

constexpr int kLastFactor = 9;

// 10^0 to 10^7, exact.
constexpr Real kSmallPowers[8] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

// The largest k for which 10^k stays inside the range of a real.
constexpr int kLargestScale = 4932;

constexpr uint64_t kTenTo18 = 1000000000000000000ULL;

// Rounds to an integer, ties to even (the default rounding mode).
uint64_t RoundToInteger(Real value) {
  return static_cast<uint64_t>(std::rintl(value));
}

}  // namespace

Real DecimalScaleFactor(int i) { return kScaleFactors[i]; }

DecimalForm MakeDecimalForm(Real value) {
  assert(std::isfinite(value));
  Real a = std::fabs(value);
  if (a == 0 || std::fpclassify(a) == FP_SUBNORMAL) return {};

  int e2 = std::ilogb(a);
  // floor(e2 * 19728 / 65536): the shift of a negative product rounds toward
  // minus infinity. The ratio lies just below log10 2, so for some negative
  // e2 the exponent comes out one too high and the digits start with a 0.
  int exponent = (e2 * 19728) >> 16;
  int k = 17 - exponent;
  int magnitude = std::abs(k);

  // P = 10^(|k| mod 8) exactly, then each factor for a set bit of |k| div 8,
  // lowest first, one rounding per product. Below about 1e-4915 the whole P
  // would leave the range of a real; there the last factor (10^4096, always
  // present then) is applied to a * P instead of to P.
  bool lastFactorApart = k > kLargestScale;
  Real scale = kSmallPowers[magnitude % 8];
  int bits = magnitude / 8;
  for (int i = 0; i <= kLastFactor; ++i) {
    if ((bits >> i & 1) == 0) continue;
    if (i == kLastFactor && lastFactorApart) continue;
    scale = Multiply(scale, kScaleFactors[i], kAtScaleFactor);
  }

  Real scaled = k >= 0 ? Multiply(a, scale, kAtScaleUp) : Divide(a, scale, kAtScaleDown);
  if (lastFactorApart) scaled = Multiply(scaled, kScaleFactors[kLastFactor], kAtLastFactor);

  // scaled stays below 10^18.4, well inside 64 bits.
  uint64_t n = RoundToInteger(scaled);
  if (n >= kTenTo18) {
    n = RoundToInteger(Divide(static_cast<Real>(n), 10, kAtTenth));
    ++exponent;
  }

  DecimalForm form;
  form.digits.assign(18, '0');
  for (int position = 17; position >= 0; --position) {
    form.digits[static_cast<std::size_t>(position)] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  form.exponent = exponent;
  return form;
}
