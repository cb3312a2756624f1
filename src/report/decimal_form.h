// A real's 18 significant decimal digits and decimal exponent, made exactly
// as the report fields need them.
#ifndef QUIRALEN_REPORT_DECIMAL_FORM_H_
#define QUIRALEN_REPORT_DECIMAL_FORM_H_

#include <cstddef>
#include <string_view>

#include "run/real.h"

/// At most 18 decimal digits, held in place: formatting a field never
/// allocates.
class DigitString {
 public:
  static constexpr std::size_t kCapacity = 18;

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](std::size_t i) const { return digits_[i]; }
  char& operator[](std::size_t i) { return digits_[i]; }
  char& back() { return digits_[length_ - 1]; }
  void clear() { length_ = 0; }
  void assign(std::size_t count, char digit) {
    for (std::size_t i = 0; i < count; ++i) digits_[i] = digit;
    length_ = count;
  }
  void resize(std::size_t count) { length_ = count; }  // only to shrink
  void pop_back() { --length_; }
  void push_back(char digit) { digits_[length_++] = digit; }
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
DecimalForm MakeDecimalForm(Real value);

/// The real nearest to 10^(8 * 2^i) for i = 0 to 9 (10^8 up to 10^4096).
Real DecimalScaleFactor(int i);

#endif  // QUIRALEN_REPORT_DECIMAL_FORM_H_
