// The field rules that every number, character and text of the program's
// output follows, on the console and in the reports alike.
#ifndef QUIRALEN_REPORT_FIELD_FORMAT_H_
#define QUIRALEN_REPORT_FIELD_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "run/real.h"

/// A real in a fixed-point field of `width` with `decimals` decimals, from its
/// 18-digit decimal form rounded half up; the exponent form from 10^36 on.
std::string FormatReal(Real value, int16_t width, int16_t decimals);

/// An integer right-aligned in at least `width` columns.
std::string FormatInteger(int32_t value, int16_t width);

/// width - 1 blanks and then c; c alone for a width of 0 or 1.
std::string FormatChar(char c, int16_t width);

/// Number of full stops after a name of `length` characters in the text
/// reports: 32 - length up to 31 characters, none from 32 on.
int NameDots(std::size_t length);

#endif  // QUIRALEN_REPORT_FIELD_FORMAT_H_
