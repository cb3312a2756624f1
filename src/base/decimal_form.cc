#include "base/decimal_form.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// No value that the program can hold faults at these sites: |value| is
// scaled to below 10^18.4, every partial scale stays inside the range of a
// real, and no divisor is zero. They are checked all the same, as every
// operation is.
constexpr Site kAtScaleFactor{unit::kDecimalForm, 0x0001};
constexpr Site kAtScaleUp{unit::kDecimalForm, 0x0002};
constexpr Site kAtScaleDown{unit::kDecimalForm, 0x0003};
constexpr Site kAtLastFactor{unit::kDecimalForm, 0x0004};
constexpr Site kAtTenth{unit::kDecimalForm, 0x0005};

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

// 10^0 to 10^27: 5^27 < 2^64, so each is exact.
constexpr int kLargestExactPower = 27;
constexpr Real kExactPowers[kLargestExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// P = 10^(m mod 8) times the factor of every set bit of m div 8, lowest
// first, one rounding per product.
constexpr Real ScaleByFactors(int m) {
  Real scale = kSmallPowers[m % 8];
  for (int i = 0; i <= kLastFactor; ++i) {
    if ((m / 8 >> i & 1) != 0) scale = scale * kScaleFactors[i];
  }
  return scale;
}

// Up to 10^27 every product on the way is itself a power of ten that a real
// holds exactly, so the table gives the same P as the products.
constexpr bool ExactPowersAreTheProducts() {
  for (int m = 0; m <= kLargestExactPower; ++m) {
    if (kExactPowers[m] != ScaleByFactors(m)) return false;
  }
  return true;
}
static_assert(ExactPowersAreTheProducts());

// The largest k for which 10^k stays inside the range of a real.
constexpr int kLargestScale = 4932;

// The 64-bit significand of a real, integer bit included.
uint64_t SignificandOf(const Real& value) {
  uint64_t significand;
  std::memcpy(&significand, &value, sizeof significand);
  return significand;
}

constexpr int kExponentBias = 16383;

// Rounds 0 <= value < 2^63 to an integer with the x87 unit's own store as
// integer, which rounds in the current mode, the default nearest with ties
// to even: the same as rintl, without the library call.
uint64_t RoundToInteger(Real value) {
  int64_t n;
  asm("fistpll %0" : "=m"(n) : "t"(value) : "st");
  return static_cast<uint64_t>(n);
}

// Scaling by 10^k beyond the exact powers, factor by factor. Below about
// 1e-4915 the whole P would leave the range of a real; there the last
// factor (10^4096, always present then) is applied to a * P instead of to P.
Real ScaleGenerally(Real a, int k) {
  const int magnitude = std::abs(k);
  const bool lastFactorApart = k > kLargestScale;
  Real scale = kSmallPowers[magnitude % 8];
  const int bits = magnitude / 8;
  for (int i = 0; i <= kLastFactor; ++i) {
    if ((bits >> i & 1) == 0) continue;
    if (i == kLastFactor && lastFactorApart) continue;
    scale = Multiply(scale, kScaleFactors[i], kAtScaleFactor);
  }
  Real scaled = k >= 0 ? Multiply(a, scale, kAtScaleUp) : Divide(a, scale, kAtScaleDown);
  if (lastFactorApart) scaled = Multiply(scaled, kScaleFactors[kLastFactor], kAtLastFactor);
  return scaled;
}

}  // namespace

Real DecimalScaleFactor(int i) { return kScaleFactors[i]; }

DecimalDigits MakeDecimalDigits(const Real& value) {
  const int biased = static_cast<int>(SignAndExponentOf(value) & 0x7FFF);
  assert(biased != 0x7FFF);  // finite
  // Zero and denormals: biased exponent 0 without the integer bit. (With the
  // integer bit it is a pseudo-denormal, which weighs 2^-16382 like the
  // smallest normals.)
  if (biased == 0 && (SignificandOf(value) >> 63) == 0) return {};
  const int e2 = (biased == 0 ? 1 : biased) - kExponentBias;

  // floor(e2 * 19728 / 65536): the shift of a negative product rounds toward
  // minus infinity. The ratio lies just below log10 2, so for some negative
  // e2 the exponent comes out one too high and the digits start with a 0.
  int exponent = (e2 * 19728) >> 16;
  const int k = 17 - exponent;
  const Real a = std::fabs(value);

  Real scaled;
  if (k >= 0 && k <= kLargestExactPower) {
    scaled = Multiply(a, kExactPowers[k], kAtScaleUp);
  } else if (k < 0 && k >= -kLargestExactPower) {
    scaled = Divide(a, kExactPowers[-k], kAtScaleDown);
  } else {
    scaled = ScaleGenerally(a, k);
  }

  // scaled stays below 10^18.4, well below 2^63.
  uint64_t n = RoundToInteger(scaled);
  if (n >= DecimalDigits::kTenTo18) {
    n = RoundToInteger(Divide(static_cast<Real>(n), 10, kAtTenth));
    ++exponent;
  }
  assert(n < DecimalDigits::kTenTo18 && (n >= DecimalDigits::kTenTo17 / 10));
  return {n, exponent, false};
}
