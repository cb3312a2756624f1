// Player strengths from the weighted local values, and the convergence test.
#ifndef QUIRALEN_RATING_STRENGTHS_H_
#define QUIRALEN_RATING_STRENGTHS_H_

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tables.h"

/// The Real nearest to 10^-8; a deviation equal to it counts as converged.
constexpr Real convergenceThreshold = 1e-8L;

/// Sum of the squared changes of all strengths, set by FixedPointReached.
extern Real deviation;

/// One strength pass over all players and games.
void ComputeStrengthPass();
/// The same pass with every operation checked as it is made: what
/// ComputeStrengthPass falls back on after a fault.
void ComputeStrengthPassChecked();
/// Gives back the memory of the players' lists of results that the pass
/// makes for itself; a later pass makes them again.
void ReleaseResultsOfPlayers();
/// Measures the deviation and shows it after "Abweichung vom Fixpunkt: ";
/// true when converged.
bool FixedPointReached();
/// deviation := the sum of the squared changes, every operation checked
/// (205 on overflow); what FixedPointReached falls back on after a fault.
void MeasureDeviationChecked();

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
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
