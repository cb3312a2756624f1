// A real's 18 significant decimal digits and decimal exponent, made exactly
// as the report fields need them.
#ifndef QUIRALEN_BASE_DECIMAL_FORM_H_
#define QUIRALEN_BASE_DECIMAL_FORM_H_

#include <cstdint>

#include "base/real.h"

/// A real's 18 decimal digits as a number: `digits` written with leading
/// zeros, the first weighing 10^exponent. Zero and denormals give
/// digits 0 and exponent 0 with `none` set.
struct DecimalDigits {
  /// 10^17, the weight of the first of the 18 digits.
  static constexpr uint64_t kTenTo17 = 100000000000000000ULL;
  /// 10^18: the digits always lie below it.
  static constexpr uint64_t kTenTo18 = 1000000000000000000ULL;

  uint64_t digits = 0;
  int exponent = 0;
  bool none = true;
};

/// The sign bit (0x8000) and the biased exponent of a real, bits 64 to 79
/// of the ten bytes the x87 stores. Read as exactly those two bytes: a wider
/// load that also takes the padding behind them cannot be served from the
/// store that has just written the value, and waits for that store to
/// finish.
inline unsigned SignAndExponentOf(const Real& value) {
  unsigned signAndExponent;
  asm("movzwl 8(%1), %0" : "=r"(signAndExponent) : "r"(&value), "m"(value));
  return signAndExponent;
}

/// The decimal form of |value| as a number; value must be finite.
DecimalDigits MakeDecimalDigits(const Real& value);

/// The real nearest to 10^(8 * 2^i) for i = 0 to 9 (10^8 up to 10^4096).
Real DecimalScaleFactor(int i);

#endif  // QUIRALEN_BASE_DECIMAL_FORM_H_
