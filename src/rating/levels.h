// Game levels, subjective levels and relative game values.
#ifndef QUIRALEN_RATING_LEVELS_H_
#define QUIRALEN_RATING_LEVELS_H_

#include "run/base/real.h"

/// One level step over all games.
void ComputeLevelStep();
/// The same step with every operation checked as it is made: what
/// ComputeLevelStep falls back on after a fault.
void ComputeLevelStepChecked();
/// Total results / weighted strength sum; 215 beyond 32767 results, 200
/// when the weighted sum is 0.
Real NormalisationFactor();
/// gameLevel and every subjectiveLevel of one game; 207 for one result.
void ComputeGameLevels(int game, Real factor);
/// relativeGameValue := sum of points / (n * referenceValue).
void ComputeRelativeGameValue(int game);

#endif  // QUIRALEN_RATING_LEVELS_H_
