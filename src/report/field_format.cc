#include "report/field_format.h"

#include "report/decimal_form.h"

std::string FormatInteger(int32_t value, int16_t width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string FormatChar(char c, int16_t width) {
  std::string text(width > 1 ? static_cast<std::size_t>(width - 1) : 0, ' ');
  text += c;
  return text;
}

int NameDots(std::size_t length) {
  return length <= 31 ? 32 - static_cast<int>(length) : 0;
}

std::string FormatReal(Real value, int16_t width, int16_t decimals) {
  // Placeholder until the decimal form lands.
  (void)MakeDecimalForm;
  std::string text = std::to_string(static_cast<double>(value));
  (void)decimals;
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}
