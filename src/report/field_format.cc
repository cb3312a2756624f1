#include "report/field_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "report/decimal_form.h"

namespace {

constexpr int kDigits = 18;

// How many digits of the string and the zeros beyond it are held while a
// field is built; the in-place fields take at most 16 decimals.
constexpr int kDigitsHeld = 64;
constexpr int kFastDecimals = 16;
// The integer digits are copied as one block that covers the largest
// integer part, 37 digits (the rounding may carry 10^36 - 1 up to 10^36).
constexpr int kIntegerCopy = 40;
static_assert(kIntegerCopy <= kDigitsHeld);
// The furthest an in-place copy writes: blanks, sign, 37 digits, the point
// and 16 decimals, or the integer block.
static_assert(FieldText::kInPlace + 1 + 37 + 1 + kFastDecimals <= FieldText::kInPlaceRoom);
static_assert(FieldText::kInPlace + 1 + kIntegerCopy <= FieldText::kInPlaceRoom);

constexpr char kZeros[kDigits + 1] = "000000000000000000";

// Blanks in front of a text of `length` characters up to the width; a
// longer text stays whole. Returns where the text goes.
char* PadToWidth(FieldText& field, int length, int16_t width) {
  const int total = std::max(length, static_cast<int>(width));
  char* out = field.Resize(static_cast<std::size_t>(total));
  std::memset(out, ' ', static_cast<std::size_t>(total - length));
  return out + (total - length);
}

// `count` digits of the string from `from` on; positions beyond the digits
// held are zeros.
char* CopyDigits(char* out, const char* digits, int from, int count) {
  const int held = std::clamp(kDigitsHeld - from, 0, count);
  std::memcpy(out, digits + from, static_cast<std::size_t>(held));
  std::memset(out + held, '0', static_cast<std::size_t>(count - held));
  return out + count;
}

// From 10^36 on: sign or blank, d.ddddddddddddddddd, "E+" and four digits.
void ExponentForm(FieldText& field, bool negative, const DecimalDigits& form, int16_t width) {
  constexpr int kLength = 26;
  char* out = PadToWidth(field, kLength, width);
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

}  // namespace

FieldText RealField(Real value, int16_t width, int16_t decimals) {
  FieldText field;
  const bool negative = std::signbit(value);
  // The program never asks for negative decimals; they are taken as none.
  const int d = decimals > 0 ? decimals : 0;

  const DecimalDigits form = MakeDecimalDigits(value);
  if (form.exponent >= 36) {
    ExponentForm(field, negative, form, width);
    return field;
  }

  // The digit string and the zeros beyond it, as far as any field in place
  // reaches. Zero and denormals (no digits) count as 18 zeros: they show
  // the same.
  char digits[kDigitsHeld];
  WriteEighteenDigits(form.digits, digits);
  std::memset(digits + kDigits, '0', kDigitsHeld - kDigits);

  // Half up on the 18-digit form at the last decimal shown: the first
  // `kept` digits stay, the rest become zeros, and one is added when the
  // first digit cut off is 5 or more. Nines that overflow become zeros; a
  // carry past the first digit leaves "1" one place higher.
  int e = form.exponent;
  const int kept = d + e + 1;
  if (kept < 0) {
    std::memset(digits, '0', kDigits);
  } else if (kept < kDigits) {
    const bool roundUp = digits[kept] >= '5';
    std::memcpy(digits + kept, kZeros, kDigits);
    if (roundUp) {
      int i = kept - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits[0] = '1';
        ++e;
      } else {
        ++digits[i];
      }
    }
  }

  // Sign, integer digits ("0" below 1), and a point with d decimals: below
  // 1 first the zeros down to the place of digit 0, then the digits.
  const int integerDigits = e < 0 ? 1 : e + 1;
  const int length = (negative ? 1 : 0) + integerDigits + (d > 0 ? 1 + d : 0);
  const int total = std::max(length, static_cast<int>(width));
  char* out = field.Resize(static_cast<std::size_t>(total));

  if (total > static_cast<int>(FieldText::kInPlace) || d > kFastDecimals) {
    // Any width and decimals, a piece at a time.
    std::memset(out, ' ', static_cast<std::size_t>(total - length));
    out += total - length;
    if (negative) *out++ = '-';
    if (e < 0) {
      *out++ = '0';
    } else {
      out = CopyDigits(out, digits, 0, integerDigits);
    }
    if (d > 0) {
      *out++ = '.';
      if (e < 0) {
        const int zeros = std::min(-e - 1, d);
        std::memset(out, '0', static_cast<std::size_t>(zeros));
        CopyDigits(out + zeros, digits, 0, d - zeros);
      } else {
        CopyDigits(out, digits, integerDigits, d);
      }
    }
    return field;
  }

  // In place, with copies of fixed size: each runs on behind the text's
  // end, into the room behind it, and the next piece or the length cuts it.
  // At most 37 integer digits and 16 decimals reach digit 53.
  static_assert(kDigitsHeld >= 37 + kFastDecimals);
  std::memset(out, ' ', FieldText::kInPlace);
  char* text = out + (total - length);
  if (negative) *text++ = '-';
  if (e < 0) {
    text[0] = '0';
    if (d > 0) {
      text[1] = '.';
      std::memset(text + 2, '0', kFastDecimals);
      std::memcpy(text + 2 + std::min(-e - 1, d), digits, kFastDecimals);
    }
  } else {
    std::memcpy(text, digits, kIntegerCopy);
    if (d > 0) {
      text[integerDigits] = '.';
      std::memcpy(text + integerDigits + 1, digits + integerDigits, kFastDecimals);
    }
  }
  return field;
}

FieldText IntegerField(int32_t value, int16_t width) {
  FieldText field;
  char text[12];  // "-2147483648" is 11 characters
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  const int length = static_cast<int>(end - text);
  std::memcpy(PadToWidth(field, length, width), text, static_cast<std::size_t>(length));
  return field;
}

std::string FormatReal(Real value, int16_t width, int16_t decimals) {
  return std::string(RealField(value, width, decimals).view());
}

std::string FormatInteger(int32_t value, int16_t width) {
  return std::string(IntegerField(value, width).view());
}

std::string FormatChar(char c, int16_t width) {
  std::string text(width > 1 ? static_cast<std::size_t>(width - 1) : 0, ' ');
  text += c;
  return text;
}

int NameDots(std::size_t length) {
  return length <= 31 ? 32 - static_cast<int>(length) : 0;
}
