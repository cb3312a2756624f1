// The program's one non-integer type and its fault-checked operations.
#ifndef QUIRALEN_RUN_REAL_H_
#define QUIRALEN_RUN_REAL_H_

#include <cmath>
#include <limits>

#include "run/runtime_error.h"

/// 80-bit extended precision: 64-bit significand, 15-bit exponent.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64,
              "Real must be the x87 80-bit extended type");
static_assert(std::numeric_limits<Real>::is_iec559);

// Each operation below rounds once, to nearest with ties to even, and is
// checked before its result is used: a NaN is an invalid operation (207), an
// infinity an overflow (205). No infinity or NaN ever leaves these functions.

/// Raises 207 for a NaN, 205 for an infinity; returns a finite value.
inline Real CheckedReal(Real value, Site site) {
  if (!std::isfinite(value)) [[unlikely]] {
    RaiseRuntimeError(std::isnan(value) ? 207 : 205, site);
  }
  return value;
}

/// a + b; 205 on overflow.
inline Real Add(Real a, Real b, Site site) { return CheckedReal(a + b, site); }

/// a - b; 205 on overflow.
inline Real Subtract(Real a, Real b, Site site) {
  return CheckedReal(a - b, site);
}

/// a * b; 205 on overflow.
inline Real Multiply(Real a, Real b, Site site) {
  return CheckedReal(a * b, site);
}

/// a / b; 207 for 0 / 0, 200 for a non-zero value divided by 0, 205 on
/// overflow.
inline Real Divide(Real a, Real b, Site site) {
  if (b == 0) [[unlikely]] {
    RaiseRuntimeError(a == 0 ? 207 : 200, site);
  }
  return CheckedReal(a / b, site);
}

#endif  // QUIRALEN_RUN_REAL_H_
