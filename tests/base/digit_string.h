// A real's decimal form as a string of digits, which the tests compare
// with forms computed apart; the program itself works on the digits as a
// number.
#ifndef QUIRALEN_TESTS_REPORT_DIGIT_STRING_H_
#define QUIRALEN_TESTS_REPORT_DIGIT_STRING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/decimal_form.h"
#include "base/real.h"

/// At most 18 decimal digits, held in place.
class DigitString {
 public:
  static constexpr std::size_t kCapacity = 18;

  std::size_t size() const { return length_; }
  void assign(const char* digits, std::size_t count) {
    std::memcpy(digits_, digits, count);
    length_ = count;
  }
  std::string_view view() const { return {digits_, length_}; }

 private:
  char digits_[kCapacity];
  std::size_t length_ = 0;
};

/// Digits and exponent of a real's magnitude: digits[0] weighs 10^exponent.
/// Zero and denormals give no digits and exponent 0; otherwise exactly 18.
struct DecimalForm {
  DigitString digits;
  int exponent = 0;
};

/// The 18-digit decimal form of |value|; value must be finite.
inline DecimalForm MakeDecimalForm(Real value) {
  const DecimalDigits number = MakeDecimalDigits(value);
  DecimalForm form;
  if (number.none) return form;
  // The digits written here, one at a time, apart from the program's own
  // writing of them.
  char digits[18];
  uint64_t n = number.digits;
  for (int i = 17; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  form.digits.assign(digits, 18);
  form.exponent = number.exponent;
  return form;
}

#endif  // QUIRALEN_TESTS_REPORT_DIGIT_STRING_H_
