// 18-digit decimal forms computed apart from the program (see
// decimal_form_cases.cc).
#ifndef QUIRALEN_TESTS_REPORT_DECIMAL_FORM_CASES_H_
#define QUIRALEN_TESTS_REPORT_DECIMAL_FORM_CASES_H_

#include <cstddef>

#include "base/real.h"

struct DecimalFormCase {
  Real value;
  const char* digits;
  int exponent;
  const char* what;
};

extern const DecimalFormCase kDecimalFormCases[];
extern const std::size_t kDecimalFormCaseCount;

#endif  // QUIRALEN_TESTS_REPORT_DECIMAL_FORM_CASES_H_
