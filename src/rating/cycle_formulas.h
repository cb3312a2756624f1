// The formulas of a cycle of the iteration (the level step, the strength
// pass and the convergence test's measure), each written once, as a
// template over the arithmetic it is made with:
//   - CheckedArithmetic (rating/sweep_arithmetic.h): the checked sweeps,
//     each operation raising its own fault at the site given here;
//   - PlainArithmetic (the same header): the unchecked sweeps over the
//     records, their faults left in the x87 flags;
//   - PairArithmetic (rating/pair_arithmetic.h): the fast cycles, whose
//     operands may be held as exact pairs.
// Each operation is rounded once, in the order written here, and that order
// decides every bit of the result: a change to it is a change to every
// report, made here once for all three ways. The operand types are left to
// the arithmetic (a Real, or a pair that stands for one); counts are
// converted to Real exactly, from whatever integer or float holds them.
#ifndef QUIRALEN_RATING_CYCLE_FORMULAS_H_
#define QUIRALEN_RATING_CYCLE_FORMULAS_H_

#include <cstdint>

#include "base/real.h"
#include "data/ranking_points.h"
#include "rating/cycle_sites.h"

// ---------------------------------------------------------------------------
// The level step.

/// weighted + gamesPlayed × strength: the product, then the sum.
template <typename A, typename Strength>
Real AddWeightedStrength(Real weighted, int16_t gamesPlayed, const Strength& strength) {
  const Real term =
      A::Multiply(static_cast<Real>(gamesPlayed), strength, levels_site::kAtWeightedTerm);
  return A::Add(weighted, term, levels_site::kAtWeightedSum);
}

/// The normalisation factor: the total of gamesPlayed over the weighted
/// sum.
template <typename A>
Real NormalisationFactorFrom(int16_t gamesSum, Real weighted) {
  return A::Divide(static_cast<Real>(gamesSum), weighted, levels_site::kAtFactor);
}

/// A game's strength sum S with the strength s(i) of one more result.
template <typename A, typename Strength>
Real AddToStrengthSum(Real strengthSum, const Strength& strength) {
  return A::Add(strengthSum, strength, levels_site::kAtStrengthSum);
}

/// A result's subjective level ((S - s(i)) / (n - 1)) × f: the difference,
/// the quotient, the product. One result gives 0 / 0.
template <typename A, typename Sum, typename Count>
Real SubjectiveLevelOf(const Sum& strengthSum, Real strength, Count otherCount, Real factor) {
  const Real others = A::Subtract(strengthSum, strength, levels_site::kAtOthers);
  const Real mean = A::Divide(others, static_cast<Real>(otherCount), levels_site::kAtOthersMean);
  return A::Multiply(mean, factor, levels_site::kAtSubjectiveLevel);
}

/// A game's level (S / n) × f: the quotient, then the product.
template <typename A, typename Count>
Real GameLevelOf(Real strengthSum, Count resultCount, Real factor) {
  const Real mean =
      A::Divide(strengthSum, static_cast<Real>(resultCount), levels_site::kAtGameMean);
  return A::Multiply(mean, factor, levels_site::kAtGameLevel);
}

// ---------------------------------------------------------------------------
// The strength pass.

/// A player's absolute with one more result's ranking points: the product
/// of local value and subjective level, then the sum.
template <typename A, typename Value>
Real AddRankingPointsTo(Real absolute, const Value& localValue, Real subjectiveLevel) {
  const Real term = RankingPoints<A>(localValue, subjectiveLevel, strengths_site::kAtTerm);
  return A::Add(absolute, term, strengths_site::kAtAbsolute);
}

/// A player's strength, the absolute over the results.
template <typename A>
Real StrengthFrom(Real absolute, int16_t gamesPlayed) {
  return AverageRankingPoints<A>(absolute, gamesPlayed, strengths_site::kAtStrength);
}

// ---------------------------------------------------------------------------
// The convergence test.

/// The sum of the squared changes with one more player's: the change, its
/// square, the sum.
template <typename A, typename Strength>
Real AddSquaredChange(Real sum, const Strength& strength, const Strength& previous) {
  const Real change = A::Subtract(strength, previous, strengths_site::kAtChange);
  return A::Add(sum, A::Multiply(change, change, strengths_site::kAtSquare),
                strengths_site::kAtDeviation);
}

#endif  // QUIRALEN_RATING_CYCLE_FORMULAS_H_
