// The two kinds of real arithmetic that a formula can be made with, as
// types, so that a formula written once as a template over one of them
// keeps its order of operations, which decides every bit, in one place:
//   - CheckedRealArithmetic: every operation is checked as it is made and
//     raises its own error at its own site;
//   - PlainRealArithmetic: the bare x87 operations, whose floating faults
//     only the sticky exception flags record, to be asked once a whole
//     sweep of work is done.
// The sites are passed to both, so that the two forms of a formula read
// alike; the plain operations ignore them.
#ifndef QUIRALEN_BASE_REAL_ARITHMETIC_H_
#define QUIRALEN_BASE_REAL_ARITHMETIC_H_

#include "base/real.h"
#include "base/runtime_error.h"

/// Real operations that raise their fault at once, with its number and site.
struct CheckedRealArithmetic {
  /// a + b; 205 on overflow.
  static Real Add(Real a, Real b, Site site) { return ::Add(a, b, site); }
  /// a - b; 205 on overflow.
  static Real Subtract(Real a, Real b, Site site) { return ::Subtract(a, b, site); }
  /// a * b; 205 on overflow.
  static Real Multiply(Real a, Real b, Site site) { return ::Multiply(a, b, site); }
  /// a / b; 207 for 0 / 0, 200 for a division by zero, 205 on overflow.
  static Real Divide(Real a, Real b, Site site) { return ::Divide(a, b, site); }
  /// True: a fault has already been raised where it arose.
  static bool NoFault() { return true; }
  /// The same, after `value` has been computed.
  static bool NoFault(Real) { return true; }
};

/// Real operations whose faults wait in the x87 flags.
struct PlainRealArithmetic {
  /// a + b, rounded once; an overflow only raises its flag.
  static Real Add(Real a, Real b, Site) { return a + b; }
  /// a - b, rounded once; an overflow only raises its flag.
  static Real Subtract(Real a, Real b, Site) { return a - b; }
  /// a * b, rounded once; an overflow only raises its flag.
  static Real Multiply(Real a, Real b, Site) { return a * b; }
  /// a / b, rounded once; 0 / 0, a division by zero and an overflow only
  /// raise their flags.
  static Real Divide(Real a, Real b, Site) { return a / b; }
  /// False when an x87 operation since the last ClearRealFaults faulted.
  static bool NoFault() { return !RealFaultRaised(); }
  /// The same, asked only after `value` has been computed.
  static bool NoFault(Real value) { return !RealFaultRaised(value); }
};

#endif  // QUIRALEN_BASE_REAL_ARITHMETIC_H_
