// Player strengths from the weighted local values, and the convergence test.
#ifndef QUIRALEN_RATING_STRENGTHS_H_
#define QUIRALEN_RATING_STRENGTHS_H_

#include "data/tables.h"
#include "run/base/real.h"

/// The Real nearest to 10^-8; a deviation equal to it counts as converged.
constexpr Real convergenceThreshold = 1e-8L;

/// Sum of the squared changes of all strengths, set by FixedPointReached.
extern Real deviation;

/// One strength pass over all players and games.
void ComputeStrengthPass();
/// The same pass with every operation checked as it is made: what
/// ComputeStrengthPass falls back on after a fault.
void ComputeStrengthPassChecked();
/// Measures and shows the deviation (message 8); true when converged.
bool FixedPointReached();
/// deviation := the sum of the squared changes, every operation checked
/// (205 on overflow); what FixedPointReached falls back on after a fault.
void MeasureDeviationChecked();

#endif  // QUIRALEN_RATING_STRENGTHS_H_
