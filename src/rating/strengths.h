// Player strengths from the weighted local values, and the sum of their
// squared changes that the convergence test measures.
#ifndef QUIRALEN_RATING_STRENGTHS_H_
#define QUIRALEN_RATING_STRENGTHS_H_

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tournament.h"
#include "data/tables.h"

/// One strength pass over all players and games, game by game.
void ComputeStrengthPass(Tournament& tournament);
/// The same pass with every operation checked as it is made: what
/// ComputeStrengthPass falls back on after a fault.
void ComputeStrengthPassChecked(Tournament& tournament);
/// sum := the sum of the squared changes of all players, unchecked; false
/// when it faulted.
bool SumSquaredChanges(Tournament& tournament, Real& sum);
/// The same sum with every operation checked, made in `sum` itself (205 on
/// overflow).
void SumSquaredChangesChecked(Tournament& tournament, Real& sum);

/// Sites of runtime errors that tests check by name, and those of the
/// formulas (rating/cycle_formulas.h); the other sites of the unit are
/// numbered where they are raised.
namespace strengths_site {
inline constexpr Site kAtPlayer{unit::kStrengths, 0x0001};
inline constexpr Site kAtResult{unit::kStrengths, 0x0003};
inline constexpr Site kAtGamesPlayed{unit::kStrengths, 0x0004};
inline constexpr Site kAtTerm{unit::kStrengths, 0x0005};
inline constexpr Site kAtAbsolute{unit::kStrengths, 0x0006};
inline constexpr Site kAtStrength{unit::kStrengths, 0x0007};
inline constexpr Site kAtChange{unit::kStrengths, 0x0008};
inline constexpr Site kAtSquare{unit::kStrengths, 0x0009};
inline constexpr Site kAtDeviation{unit::kStrengths, 0x000A};
}  // namespace strengths_site

#endif  // QUIRALEN_RATING_STRENGTHS_H_
