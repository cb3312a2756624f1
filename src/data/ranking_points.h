// A result's ranking points and a player's average of them: the two values
// that the strength pass forms and the reports show. Each is written once
// here, as a template over the arithmetic it is made with
// (base/real_arithmetic.h): the checked form raises at the caller's site,
// the plain one leaves its fault in the x87 flags. Both make the same
// operation, so both give the same bits.
#ifndef QUIRALEN_DATA_RANKING_POINTS_H_
#define QUIRALEN_DATA_RANKING_POINTS_H_

#include <cstdint>

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tables.h"

/// The ranking points of one result ("RL-Punkte"), what it adds to its
/// player's absolute: localValue × subjectiveLevel, rounded once. The local
/// value may come in whatever form the arithmetic reads.
template <typename Arithmetic, typename Value>
Real RankingPoints(const Value& localValue, Real subjectiveLevel, Site site) {
  return Arithmetic::Multiply(localValue, subjectiveLevel, site);
}

/// The same, of a result record.
template <typename Arithmetic>
Real RankingPoints(const ResultRecord& result, Site site) {
  return RankingPoints<Arithmetic>(result.localValue, result.subjectiveLevel, site);
}

/// A player's average ranking points per result ("Schnitt", the strength):
/// absolute / gamesPlayed, the count converted exactly, rounded once.
template <typename Arithmetic>
Real AverageRankingPoints(Real absolute, int16_t gamesPlayed, Site site) {
  return Arithmetic::Divide(absolute, static_cast<Real>(gamesPlayed), site);
}

#endif  // QUIRALEN_DATA_RANKING_POINTS_H_
