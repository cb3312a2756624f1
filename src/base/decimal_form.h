// A real's 18 significant decimal digits and decimal exponent, made exactly
// as the report fields need them.
#ifndef QUIRALEN_BASE_DECIMAL_FORM_H_
#define QUIRALEN_BASE_DECIMAL_FORM_H_

#include <cstdint>
#include <cstring>

#include "base/real.h"

/// A real's 18 decimal digits as a number: `digits` written with leading
/// zeros, the first weighing 10^exponent. Zero and denormals give
/// digits 0 and exponent 0 with `none` set.
struct DecimalDigits {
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

namespace decimal_digits {

// "00" to "99" back to back.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DigitPairs kDigitPairs;

inline void WritePair(uint32_t pair, char* out) {
  std::memcpy(out, kDigitPairs.text + 2 * pair, 2);
}

inline void WriteEightDigits(uint32_t n, char* out) {
  const uint32_t high = n / 10000;
  const uint32_t low = n % 10000;
  WritePair(high / 100, out);
  WritePair(high % 100, out + 2);
  WritePair(low / 100, out + 4);
  WritePair(low % 100, out + 6);
}

}  // namespace decimal_digits

/// Writes n (below 10^18) as exactly 18 decimal digits, leading zeros
/// included, two at a time.
inline void WriteEighteenDigits(uint64_t n, char* out) {
  const uint64_t high = n / 100000000;  // below 10^10
  decimal_digits::WritePair(static_cast<uint32_t>(high / 100000000), out);
  decimal_digits::WriteEightDigits(static_cast<uint32_t>(high % 100000000), out + 2);
  decimal_digits::WriteEightDigits(static_cast<uint32_t>(n % 100000000), out + 10);
}

/// The real nearest to 10^(8 * 2^i) for i = 0 to 9 (10^8 up to 10^4096).
Real DecimalScaleFactor(int i);

#endif  // QUIRALEN_BASE_DECIMAL_FORM_H_
