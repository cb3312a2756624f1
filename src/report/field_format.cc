#include "report/field_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "report/decimal_form.h"

namespace {

// Puts blanks in front of a text shorter than the width; a longer text stays
// whole.
std::string PadToWidth(std::string text, int16_t width) {
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// The digit at a position of the string; positions beyond it are zeros.
char DigitAt(const DigitString& digits, int position) {
  return position < static_cast<int>(digits.size())
             ? digits[static_cast<std::size_t>(position)]
             : '0';
}

// Half up on the 18-digit form: keeps the first `kept` digits and adds one
// when the first digit cut off is 5 or more. Nines that overflow are dropped
// from the end; a carry past the first digit leaves "1" one place higher.
void RoundDigits(DecimalForm& form, int kept) {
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

// From 10^36 on: sign or blank, d.ddddddddddddddddd, "E+" and four digits.
std::string ExponentForm(bool negative, const DecimalForm& form) {
  std::string text(1, negative ? '-' : ' ');
  text += form.digits[0];
  text += '.';
  text.append(form.digits.view().substr(1));
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "E+%04d", form.exponent);
  text += exponent;
  return text;
}

}  // namespace

std::string FormatInteger(int32_t value, int16_t width) {
  return PadToWidth(std::to_string(value), width);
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
  const bool negative = std::signbit(value);
  // The program never asks for negative decimals; they are taken as none.
  const int d = decimals > 0 ? decimals : 0;

  DecimalForm form = MakeDecimalForm(value);
  if (form.exponent >= 36) return PadToWidth(ExponentForm(negative, form), width);

  RoundDigits(form, d + form.exponent + 1);

  std::string text;
  if (negative) text += '-';
  const int e = form.exponent;
  int next = 0;  // position in the digit string of the next digit written
  if (e < 0) {
    text += '0';
  } else {
    for (; next <= e; ++next) text += DigitAt(form.digits, next);
  }
  if (d > 0) {
    text += '.';
    int written = 0;
    if (e < 0) {
      int zeros = std::min(-e - 1, d);
      text.append(static_cast<std::size_t>(zeros), '0');
      written = zeros;
    }
    for (; written < d; ++written, ++next) text += DigitAt(form.digits, next);
  }
  return PadToWidth(std::move(text), width);
}
