// The third arithmetic of the iteration's formulas, beside the two of
// rating/sweep_arithmetic.h: the plain x87 operations of PlainArithmetic,
// whose operands may also be held as exact pairs. The fast cycles
// (rating/fast_cycles.h) keep the values that a cycle reads again and
// again (strengths, game sums, local values) in this form, because loading
// an 80-bit Real costs about four processor cycles where a double costs
// half of one.
//
// A Real x is held as hi = x rounded to double and lo = x - hi. The x87
// subtraction gives lo exactly: it is the Real's lowest 11 bits of
// significand, negated when hi was rounded up, so at most 11 bits. hi + lo,
// added in the x87 unit, is x again, bit for bit, because that sum is
// exact. A zero keeps its sign in lo as well as in hi (-0 + -0 is -0, where
// -0 + +0 would be +0). A pair is exact only while hi and lo are normal
// numbers of their type, so a value is made a pair only where Holds (or
// HoldsLocal) says so; what the pairs cannot hold stays with the records.
//
// An operation reads each pair operand as its Real and rounds its result
// once, as the plain operation on the two Reals does: a formula made with
// this arithmetic gives the bits that the other two give.
#ifndef QUIRALEN_RATING_PAIR_ARITHMETIC_H_
#define QUIRALEN_RATING_PAIR_ARITHMETIC_H_

#include <cmath>

#include "base/real.h"
#include "base/runtime_error.h"
#include "rating/sweep_arithmetic.h"

/// A strength or a game's strength sum: two doubles.
struct Pair {
  double hi;
  double lo;
};

/// A local value, read once for every result and cycle: lo in a float.
struct LocalPair {
  double hi;
  float lo;
};

struct PairArithmetic : PlainArithmetic {
  /// True when x can be a Pair: 0, or a magnitude from 2^-1000 (lo's lowest
  /// bit stays above 2^-1064) to below 2^1023 (hi stays finite however it
  /// rounds).
  static bool Holds(Real x) {
    const Real magnitude = std::fabs(x);
    return x == 0 || (magnitude >= 0x1p-1000L && magnitude < 0x1p+1023L);
  }
  /// True when x can be a LocalPair: lo's 11 bits lie between 2^(e-63) and
  /// 2^(e-53) for a Real of exponent e, within a float's normal range while
  /// e lies within -60..170.
  static bool HoldsLocal(Real x) {
    const Real magnitude = std::fabs(x);
    return x == 0 || (magnitude >= 0x1p-60L && magnitude < 0x1p+170L);
  }
  /// x as a pair, where Holds(x). x - hi would make lo +0 for x = -0; lo is
  /// then hi itself.
  static Pair Split(Real x) {
    const auto hi = static_cast<double>(x);
    return {hi, x == 0 ? hi : static_cast<double>(x - static_cast<Real>(hi))};
  }
  /// The same into `to`, half by half: a pair built apart and copied whole
  /// would wait for the two stores of its halves.
  static void SplitInto(Real x, Pair& to) {
    const auto hi = static_cast<double>(x);
    to.hi = hi;
    to.lo = x == 0 ? hi : static_cast<double>(x - static_cast<Real>(hi));
  }
  /// x as a local pair, where HoldsLocal(x).
  static LocalPair SplitLocal(Real x) {
    const auto hi = static_cast<double>(x);
    return {hi, x == 0 ? static_cast<float>(hi) : static_cast<float>(x - static_cast<Real>(hi))};
  }

  /// The Real that an operand stands for: the exact sum of a pair.
  static Real Of(Real x) { return x; }
  static Real Of(const Pair& x) { return static_cast<Real>(x.hi) + static_cast<Real>(x.lo); }
  static Real Of(const LocalPair& x) { return static_cast<Real>(x.hi) + static_cast<Real>(x.lo); }

  /// The plain operations on the operands' Reals, each rounded once.
  template <typename X, typename Y>
  static Real Add(const X& a, const Y& b, Site) { return Of(a) + Of(b); }
  template <typename X, typename Y>
  static Real Subtract(const X& a, const Y& b, Site) { return Of(a) - Of(b); }
  template <typename X, typename Y>
  static Real Multiply(const X& a, const Y& b, Site) { return Of(a) * Of(b); }
  template <typename X, typename Y>
  static Real Divide(const X& a, const Y& b, Site) { return Of(a) / Of(b); }
};

#endif  // QUIRALEN_RATING_PAIR_ARITHMETIC_H_
