// The fixed-point iteration: the first strength pass, then convergence
// test, pass number, level step and strength pass until the strengths
// reach their fixed point. It owns what only it needs: the pass number,
// the deviation, each player's list of results and the fast form of a
// cycle, all made from the tables as they stand when it starts. Nothing
// changes the tables while it runs, and what it made for itself is given
// back when it ends.
#ifndef QUIRALEN_RATING_ITERATION_H_
#define QUIRALEN_RATING_ITERATION_H_

#include <cstdint>

#include "base/real.h"
#include "base/runtime_error.h"
#include "rating/fast_cycles.h"

/// The number of the current cycle of the iteration.
extern int16_t passNumber;

/// The Real nearest to 10^-8; a deviation equal to it counts as converged.
constexpr Real convergenceThreshold = 1e-8L;

/// Sum of the squared changes of all strengths, set by each convergence test.
extern Real deviation;

/// The first strength pass and the iteration's message, then convergence
/// test, pass number, level step and strength pass until the strengths
/// reach their fixed point; 215 beyond 32767 cycles. Made once the relative
/// results are known.
void RunIteration();

/// Measures and shows the deviation (message 8); true when converged.
bool FixedPointReached();
/// deviation := the sum of the squared changes, every operation checked
/// (205 on overflow); what FixedPointReached falls back on after a fault.
void MeasureDeviationChecked();

/// Told when the iteration starts (false) and when it has ended (true):
/// lets a measurement time the iteration within a whole run. The program
/// installs none.
using IterationObserver = void (*)(bool ended);
void SetIterationObserver(IterationObserver observer);

/// Lets tests choose whether the cycles after the first may take the fast
/// form (the default) or always take the checked sweeps' way.
void SetFastCycles(bool allowed);

/// What the fast form did in the last iteration (rating/fast_cycles.h).
FastCycleCount LastFastCycles();

/// Sites of runtime errors that tests check by name. The pass number keeps
/// the site that its message has always shown, in the run's unit.
namespace iteration_site {
inline constexpr Site kAtPassNumber{unit::kRunSequence, 0x0001};
}  // namespace iteration_site

#endif  // QUIRALEN_RATING_ITERATION_H_
