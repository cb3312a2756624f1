// Player strengths from the weighted local values, and the sum of their
// squared changes that the convergence test measures.
#ifndef QUIRALEN_RATING_STRENGTHS_H_
#define QUIRALEN_RATING_STRENGTHS_H_

#include "base/real.h"
#include "base/runtime_error.h"
#include "rating/cycle_sites.h"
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

#endif  // QUIRALEN_RATING_STRENGTHS_H_
