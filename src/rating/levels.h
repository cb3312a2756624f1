// Game levels, subjective levels and relative game values.
#ifndef QUIRALEN_RATING_LEVELS_H_
#define QUIRALEN_RATING_LEVELS_H_

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tournament.h"

/// One level step over all games: the game levels and subjective levels,
/// then the relative game values.
void ComputeLevelStep(Tournament& tournament);
/// The step without the relative game values, which depend on nothing that
/// a cycle changes: the iteration forms them in its first cycle only.
void ComputeGameLevelStep(Tournament& tournament);
/// The same step with every operation checked as it is made: what
/// ComputeLevelStep falls back on after a fault.
void ComputeLevelStepChecked(Tournament& tournament);
/// Total results / weighted strength sum; 215 beyond 32767 results, 200
/// when the weighted sum is 0.
Real NormalisationFactor(Tournament& tournament);
/// gameLevel and every subjectiveLevel of one game; 207 for one result.
void ComputeGameLevels(Tournament& tournament, int game, Real factor);
/// relativeGameValue := sum of points / (n * referenceValue).
void ComputeRelativeGameValue(Tournament& tournament, int game);

/// Sites of runtime errors that tests check by name, and those of the
/// formulas (rating/cycle_formulas.h); the other sites of the unit are
/// numbered where they are raised.
namespace levels_site {
inline constexpr Site kAtPlayer{unit::kLevels, 0x0001};
inline constexpr Site kAtResult{unit::kLevels, 0x0003};
inline constexpr Site kAtWeightedTerm{unit::kLevels, 0x0004};
inline constexpr Site kAtWeightedSum{unit::kLevels, 0x0005};
inline constexpr Site kAtGamesSum{unit::kLevels, 0x0006};
inline constexpr Site kAtFactor{unit::kLevels, 0x0007};
inline constexpr Site kAtStrengthSum{unit::kLevels, 0x0008};
inline constexpr Site kAtOthers{unit::kLevels, 0x0009};
inline constexpr Site kAtOthersMean{unit::kLevels, 0x000B};
inline constexpr Site kAtSubjectiveLevel{unit::kLevels, 0x000C};
inline constexpr Site kAtGameMean{unit::kLevels, 0x000D};
inline constexpr Site kAtGameLevel{unit::kLevels, 0x000E};
inline constexpr Site kAtRelativeGameValue{unit::kLevels, 0x0011};
}  // namespace levels_site

#endif  // QUIRALEN_RATING_LEVELS_H_
