// A real's 18 significant decimal digits and decimal exponent, made exactly
// as the report fields need them.
#ifndef QUIRALEN_REPORT_DECIMAL_FORM_H_
#define QUIRALEN_REPORT_DECIMAL_FORM_H_

#include <string>

#include "run/real.h"

/// Digits and exponent of a real's magnitude: digits[0] weighs 10^exponent.
/// Zero and denormals give no digits and exponent 0; otherwise exactly 18.
struct DecimalForm {
  std::string digits;
  int exponent = 0;
};

/// The 18-digit decimal form of |value|; value must be finite.
DecimalForm MakeDecimalForm(Real value);

/// The real nearest to 10^(8 * 2^i) for i = 0 to 9 (10^8 up to 10^4096).
Real DecimalScaleFactor(int i);

#endif  // QUIRALEN_REPORT_DECIMAL_FORM_H_
