// Game levels, subjective levels and relative game values.
#ifndef QUIRALEN_RATING_LEVELS_H_
#define QUIRALEN_RATING_LEVELS_H_

#include "base/real.h"
#include "base/runtime_error.h"
#include "rating/cycle_sites.h"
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

#endif  // QUIRALEN_RATING_LEVELS_H_
