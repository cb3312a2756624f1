// The real field rules written out step by step, slowly and plainly: the
// yardstick the program's fast formatting is compared with.
#ifndef QUIRALEN_TESTS_REPORT_REFERENCE_FORMAT_H_
#define QUIRALEN_TESTS_REPORT_REFERENCE_FORMAT_H_

#include <cstdint>
#include <string>

#include "base/real.h"

/// 18 digits (none for zero and denormals) and the exponent of digit 0.
struct ReferenceDecimalForm {
  std::string digits;
  int exponent = 0;
};

/// The decimal form of |value|, with the library's own exponent, class and
/// rounding functions and one digit at a time.
ReferenceDecimalForm MakeReferenceDecimalForm(Real value);

/// The real field of `width` and `decimals`, built digit by digit.
std::string FormatRealReference(Real value, int16_t width, int16_t decimals);

#endif  // QUIRALEN_TESTS_REPORT_REFERENCE_FORMAT_H_
