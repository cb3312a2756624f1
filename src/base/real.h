// The program's one non-integer type and its fault-checked operations.
#ifndef QUIRALEN_BASE_REAL_H_
#define QUIRALEN_BASE_REAL_H_

#include <cmath>
#include <limits>

#include "base/runtime_error.h"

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

// The unchecked sweeps of the iteration let the x87 unit record its faults
// in the sticky exception flags of its status word and test them once per
// game or sweep; a raised flag sends the same work through the checked
// operations above, which raise the exact error. Both helpers are compiler
// barriers: every store before them is made first and no load after them is
// moved ahead; a result still in a register is ordered by passing it. Real
// arithmetic is x87 only, so the SSE flags need not be looked at.

/// The x87 status word's flags for an invalid operation, a zero divide and
/// an overflow (underflow, precision and denormal operands are no fault).
constexpr unsigned kRealFaultFlags = 0x01 | 0x04 | 0x08;

/// Clears the x87 exception flags.
inline void ClearRealFaults() { asm volatile("fnclex" ::: "memory"); }

/// True when an x87 operation since the last ClearRealFaults was invalid,
/// divided by zero or overflowed.
inline bool RealFaultRaised() {
  unsigned short status;
  asm volatile("fnstsw %0" : "=am"(status)::"memory");
  return (status & kRealFaultFlags) != 0;
}

/// The same, asked only after `value` has been computed: the memory barrier
/// orders stores, not a result that stays in a register.
inline bool RealFaultRaised(Real value) {
  unsigned short status;
  asm volatile("fnstsw %0" : "=am"(status) : "m"(value) : "memory");
  return (status & kRealFaultFlags) != 0;
}

/// The x87 control word that every computation assumes: 64-bit precision,
/// round to nearest, every exception masked. A Linux process starts with
/// it; a Windows process may start with 53-bit precision, which would round
/// every result differently, so the program sets it at start.
constexpr unsigned short kRealControlWord = 0x037F;

/// The bits of the control word that the program sets: the exception masks,
/// the precision and the rounding.
constexpr unsigned short kRealControlBits = 0x0F3F;

/// Sets the x87 control word to kRealControlWord.
inline void SetRealControlWord() {
  const unsigned short word = kRealControlWord;
  asm volatile("fldcw %0" ::"m"(word) : "memory");
}

/// The x87 control word in use.
inline unsigned short RealControlWord() {
  unsigned short word;
  asm volatile("fnstcw %0" : "=m"(word)::"memory");
  return word;
}

#endif  // QUIRALEN_BASE_REAL_H_
