// The two kinds of arithmetic that the iteration's sweeps are made with:
// the real operations of each kind (base/real_arithmetic.h) and the index
// and count checks of a sweep over the tables. Each formula of the
// strength pass, the level step and the deviation is written once, as a
// template over one of them:
//   - CheckedArithmetic: every operation and index is checked as it is
//     made and raises its own error at its own site;
//   - PlainArithmetic: the bare x87 operations, whose floating faults only
//     the sticky exception flags record; an index outside its range or a
//     count about to overflow makes the check return false instead, and
//     the sweep ends before the offending access, to be made again checked.
// The sites are passed to both, so that the two forms of a formula read
// alike; the plain operations ignore them.
#ifndef QUIRALEN_RATING_SWEEP_ARITHMETIC_H_
#define QUIRALEN_RATING_SWEEP_ARITHMETIC_H_

#include <cstdint>

#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/runtime_error.h"

/// Operations that raise their fault at once, with its number and site.
struct CheckedArithmetic : CheckedRealArithmetic {
  /// True; 201 when index lies outside low..high.
  static bool InRange(long index, long low, long high, Site site) {
    CheckIndex(index, low, high, site);
    return true;
  }
  /// True: a sweep over entries 1..count of a table of `high` checks each
  /// index as it meets it, so that the entries before a bad one are worked
  /// on first.
  static bool CountFits(long, long) { return true; }
  /// True; 201 when an index of such a sweep lies beyond high.
  static bool IndexFits(long index, long high, Site site) {
    CheckIndex(index, 1, high, site);
    return true;
  }
  /// sum := sum + b and true; 215 when the 16-bit sum overflows.
  static bool Add16(int16_t& sum, int16_t b, Site site) {
    sum = CheckedAdd16(sum, b, site);
    return true;
  }
  /// difference := a - b and true; 215 when the 16-bit result overflows.
  static bool Subtract16(int16_t a, int16_t b, int16_t& difference, Site site) {
    difference = CheckedSubtract16(a, b, site);
    return true;
  }
};

/// Operations whose faults end the sweep or wait in the x87 flags.
struct PlainArithmetic : PlainRealArithmetic {
  /// False when index lies outside low..high.
  static bool InRange(long index, long low, long high, Site) {
    return index >= low && index <= high;
  }
  /// False when a sweep over entries 1..count of a table of `high` would
  /// leave it: the count is checked once, before the sweep.
  static bool CountFits(long count, long high) { return count <= high; }
  /// True: the sweep's count has been checked.
  static bool IndexFits(long, long, Site) { return true; }
  /// sum := sum + b; false, with sum unchanged, when it would overflow.
  static bool Add16(int16_t& sum, int16_t b, Site) {
    const int result = sum + b;
    if (result < INT16_MIN || result > INT16_MAX) return false;
    sum = static_cast<int16_t>(result);
    return true;
  }
  /// difference := a - b; false when it would overflow.
  static bool Subtract16(int16_t a, int16_t b, int16_t& difference, Site) {
    const int result = a - b;
    if (result < INT16_MIN || result > INT16_MAX) return false;
    difference = static_cast<int16_t>(result);
    return true;
  }
};

#endif  // QUIRALEN_RATING_SWEEP_ARITHMETIC_H_
