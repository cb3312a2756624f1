#include "base/field_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/decimal_form.h"

namespace {

constexpr int kDigits = 18;
constexpr int kInPlace = static_cast<int>(FieldText::kInPlace);

// The digit string and the zeros beyond it, as far as the general field
// copies them.
constexpr int kDigitsHeld = 64;

constexpr int kExponentFormLength = 26;

// Half a unit of the last digit kept, for 0 to 17 digits kept.
constexpr uint64_t kHalfUnits[kDigits] = {
    500000000000000000ULL, 50000000000000000ULL, 5000000000000000ULL, 500000000000000ULL,
    50000000000000ULL,     5000000000000ULL,     500000000000ULL,     50000000000ULL,
    5000000000ULL,         500000000ULL,         50000000ULL,         5000000ULL,
    500000ULL,             50000ULL,             5000ULL,             500ULL,
    50ULL,                 5ULL};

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
constexpr DigitPairs kDigitPairs;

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

// Writes n (below 10^18) as exactly 18 decimal digits, leading zeros
// included, two at a time.
inline void WriteEighteenDigits(uint64_t n, char* out) {
  const uint64_t high = n / 100000000;  // below 10^10
  WritePair(static_cast<uint32_t>(high / 100000000), out);
  WriteEightDigits(static_cast<uint32_t>(high % 100000000), out + 2);
  WriteEightDigits(static_cast<uint32_t>(n % 100000000), out + 10);
}

// The digit string of a fixed-point field as a number, rounded for the
// field's decimals.
struct RoundedDigits {
  uint64_t digits;
  int exponent;
};

// Half up on the 18-digit form at the last decimal shown: half a unit of
// the last of the `kept` digits is added, which carries into them exactly
// when the first digit cut off is 5 or more. The digits behind the kept ones
// are left as they come (no field shows them); a carry past the first digit
// leaves "1" one place higher. Zero and denormals (no digits) count as 18
// zeros: they show the same.
RoundedDigits RoundForField(const DecimalDigits& form, int d) {
  uint64_t n = form.digits;
  int e = form.exponent;
  const int kept = d + e + 1;
  if (kept < 0) {
    n = 0;
  } else if (kept < kDigits) {
    n += kHalfUnits[kept];
    if (n >= DecimalDigits::kTenTo18) {
      n = DecimalDigits::kTenTo17;
      ++e;
    }
  }
  return {n, e};
}

// Integer digits of a fixed-point field: "0" below 1.
int IntegerDigits(int e) { return e < 0 ? 1 : e + 1; }

// Sign, integer digits, and a point with d decimals.
int FixedLength(bool negative, int e, int d) {
  return (negative ? 1 : 0) + IntegerDigits(e) + (d > 0 ? 1 + d : 0);
}

// From 10^36 on: sign or blank, d.ddddddddddddddddd, "E+" and four digits,
// behind the blanks up to `total`.
void PutExponentForm(char* out, bool negative, const DecimalDigits& form, int total) {
  std::memset(out, ' ', static_cast<std::size_t>(total - kExponentFormLength));
  out += total - kExponentFormLength;
  char digits[kDigits];
  WriteEighteenDigits(form.digits, digits);
  out[0] = negative ? '-' : ' ';
  out[1] = digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits + 1, kDigits - 1);
  out[20] = 'E';
  out[21] = '+';
  // The exponent of the largest real is 4932: four digits always suffice.
  int e = form.exponent;
  for (int i = 25; i >= 22; --i, e /= 10) out[i] = static_cast<char>('0' + e % 10);
}

// `count` digits of the string from `from` on; positions beyond the digits
// held are zeros.
char* CopyDigits(char* out, const char* digits, int from, int count) {
  const int held = std::clamp(kDigitsHeld - from, 0, count);
  std::memcpy(out, digits + from, static_cast<std::size_t>(held));
  std::memset(out + held, '0', static_cast<std::size_t>(count - held));
  return out + count;
}

// A fixed-point field of any width and decimals, a piece at a time, into
// exactly `total` characters.
void PutFixedField(char* out, bool negative, const RoundedDigits& rounded, int d, int total) {
  char digits[kDigitsHeld];
  WriteEighteenDigits(rounded.digits, digits);
  std::memset(digits + kDigits, '0', kDigitsHeld - kDigits);
  const int e = rounded.exponent;
  const int length = FixedLength(negative, e, d);
  std::memset(out, ' ', static_cast<std::size_t>(total - length));
  out += total - length;
  if (negative) *out++ = '-';
  if (e < 0) {
    *out++ = '0';
  } else {
    out = CopyDigits(out, digits, 0, IntegerDigits(e));
  }
  if (d > 0) {
    *out++ = '.';
    if (e < 0) {
      // Below 1 first the zeros down to the place of digit 0.
      const int zeros = std::min(-e - 1, d);
      std::memset(out, '0', static_cast<std::size_t>(zeros));
      CopyDigits(out + zeros, digits, 0, d - zeros);
    } else {
      CopyDigits(out, digits, IntegerDigits(e), d);
    }
  }
}

// The first `kept` of the 18 digits as a number (0 to 18 digits kept); the
// divisions by constants compile to multiplications.
uint64_t LeadingDigits(uint64_t n, int kept) {
  switch (kDigits - kept) {
    case 0: return n;
    case 1: return n / 10ULL;
    case 2: return n / 100ULL;
    case 3: return n / 1000ULL;
    case 4: return n / 10000ULL;
    case 5: return n / 100000ULL;
    case 6: return n / 1000000ULL;
    case 7: return n / 10000000ULL;
    case 8: return n / 100000000ULL;
    case 9: return n / 1000000000ULL;
    case 10: return n / 10000000000ULL;
    case 11: return n / 100000000000ULL;
    case 12: return n / 1000000000000ULL;
    case 13: return n / 10000000000000ULL;
    case 14: return n / 100000000000000ULL;
    case 15: return n / 1000000000000000ULL;
    case 16: return n / 10000000000000000ULL;
    case 17: return n / 100000000000000000ULL;
    default: return 0;
  }
}

// Writes the last `count` digits of n in front of `end`, leading zeros
// included, two at a time; gives the start and leaves the rest in n.
char* PutDigitsBefore(char* end, uint64_t& n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    WritePair(static_cast<uint32_t>(n % 100), end);
    n /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

// A fixed-point field whose shown digits all lie within the 18: the shown
// digits as one number, written from the last decimal back, then the point,
// the integer digits ("0" below 1), the sign and the blanks.
// Inline in both uses of PutRealFieldInto: it writes nearly every report
// field.
[[gnu::always_inline]] inline void PutFieldOfShownDigits(char* out, bool negative,
                                                         const RoundedDigits& rounded, int d,
                                                         int total) {
  const int e = rounded.exponent;
  uint64_t shown = LeadingDigits(rounded.digits, d + e + 1);
  char* text = out + total;
  if (d > 0) {
    text = PutDigitsBefore(text, shown, d);
    *--text = '.';
  }
  text = PutDigitsBefore(text, shown, IntegerDigits(e));
  if (negative) *--text = '-';
  std::memset(out, ' ', static_cast<std::size_t>(text - out));
}

// Blanks enough for any field written on the fast way.
constexpr char kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr char kZeros[16] = {'0', '0', '0', '0', '0', '0', '0', '0',
                             '0', '0', '0', '0', '0', '0', '0', '0'};

// The longest field written on the fast way: every field the program
// writes is shorter.
constexpr int kShortField = 32;

// A fixed-point field of at most kShortField characters whose shown
// digits all lie within the 18, written with copies of fixed length and
// no branch on the number of digits: blanks over the whole field, the 18
// digits where the integer digits begin, the point, the 18 digits again
// from the first decimal on (E >= 0) or zeros and then the 18 digits from
// the first shown one (E < 0), and the sign. The copies write past the
// field's end, never past out + 64, the room the caller gives; the bytes
// there are of no use. The digits behind the shown ones are not the
// rounded value's, but none of them is left inside the field: each copy
// that puts them there is overwritten by the next piece, or lies behind
// the field's end.
[[gnu::always_inline]] inline void PutShortField(char* out, bool negative,
                                                 const RoundedDigits& rounded, int d,
                                                 int total) {
  // The 18 digits and zeros behind them, as far as the copies read.
  char digits[40];
  WriteEighteenDigits(rounded.digits, digits);
  std::memset(digits + kDigits, '0', sizeof digits - kDigits);
  const int e = rounded.exponent;
  std::memcpy(out, kBlanks, kShortField);
  char* point = out + total - d - (d > 0 ? 1 : 0);
  char* first;  // where the sign goes in front
  if (e >= 0) {
    first = point - (e + 1);
    std::memcpy(first, digits, 24);
    if (d > 0) {
      *point = '.';
      std::memcpy(point + 1, digits + e + 1, 16);
    }
  } else {
    // "0", the point, -e - 1 zeros and the p = d + e + 1 shown digits; with
    // p < 0 no digit is shown and the rounded digits are zero anyway.
    first = point - 1;
    *first = '0';
    if (d > 0) {
      *point = '.';
      std::memcpy(point + 1, kZeros, 16);
      const int shown = std::max(d + e + 1, 0);
      std::memcpy(out + total - shown, digits, 18);
    }
  }
  if (negative) first[-1] = '-';
}

bool SignBit(const Real& value) { return (SignAndExponentOf(value) & 0x8000) != 0; }

// The program never asks for negative decimals; they are taken as none.
int DecimalsShown(int16_t decimals) { return decimals > 0 ? decimals : 0; }

}  // namespace

namespace {

// Works out the real field and writes it where room(total) says: room gives
// the place for `total` characters, or nullptr when it has none that large;
// returns the length written, or 0.
template <typename Room>
std::size_t PutRealFieldInto(const Real& value, int16_t width, int16_t decimals, Room room) {
  const bool negative = SignBit(value);
  const int d = DecimalsShown(decimals);
  const DecimalDigits form = MakeDecimalDigits(value);
  if (form.exponent >= 36) {
    const int total = std::max(kExponentFormLength, static_cast<int>(width));
    char* out = room(total);
    if (out == nullptr) return 0;
    PutExponentForm(out, negative, form, total);
    return static_cast<std::size_t>(total);
  }
  const RoundedDigits rounded = RoundForField(form, d);
  const int total = std::max(FixedLength(negative, rounded.exponent, d), static_cast<int>(width));
  char* out = room(total);
  if (out == nullptr) return 0;
  if (d + rounded.exponent + 1 <= kDigits && total <= kShortField && d <= 16) {
    PutShortField(out, negative, rounded, d, total);
  } else if (d + rounded.exponent + 1 <= kDigits) {
    PutFieldOfShownDigits(out, negative, rounded, d, total);
  } else {
    PutFixedField(out, negative, rounded, d, total);
  }
  return static_cast<std::size_t>(total);
}

}  // namespace

std::size_t PutRealField(char* out, const Real& value, int16_t width, int16_t decimals) {
  return PutRealFieldInto(value, width, decimals,
                          [out](int total) { return total > kInPlace ? nullptr : out; });
}

FieldText RealField(const Real& value, int16_t width, int16_t decimals) {
  FieldText field;
  PutRealFieldInto(value, width, decimals,
                   [&field](int total) { return field.Resize(static_cast<std::size_t>(total)); });
  return field;
}

std::size_t PutIntegerField(char* out, int32_t value, int16_t width) {
  // The digits are counted first, so that they can go straight behind the
  // blanks.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int length = value < 0 ? 2 : 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++length;
  }
  const int total = std::max(length, static_cast<int>(width));
  if (total > kInPlace) return 0;
  std::memset(out, ' ', FieldText::kInPlace);
  // From the last digit back, two at a time.
  char* text = out + total;
  magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  while (magnitude >= 100) {
    text -= 2;
    WritePair(magnitude % 100, text);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    text -= 2;
    WritePair(magnitude, text);
  } else {
    *--text = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--text = '-';
  return static_cast<std::size_t>(total);
}

FieldText IntegerField(int32_t value, int16_t width) {
  FieldText field;
  const std::size_t length = PutIntegerField(field.Resize(FieldText::kInPlace), value, width);
  if (length != 0) {
    field.Resize(length);
    return field;
  }
  char text[12];  // "-2147483648" is 11 characters
  const int digits = static_cast<int>(std::to_chars(text, text + sizeof text, value).ptr - text);
  const int total = std::max(digits, static_cast<int>(width));
  char* out = field.Resize(static_cast<std::size_t>(total));
  std::memset(out, ' ', static_cast<std::size_t>(total - digits));
  std::memcpy(out + (total - digits), text, static_cast<std::size_t>(digits));
  return field;
}

std::string FormatReal(Real value, int16_t width, int16_t decimals) {
  return std::string(RealField(value, width, decimals).view());
}

std::string FormatInteger(int32_t value, int16_t width) {
  return std::string(IntegerField(value, width).view());
}

int NameDots(std::size_t width) {
  return width <= 31 ? 32 - static_cast<int>(width) : 0;
}
