// The fixed-point iteration: the first strength pass, then convergence
// test, pass number, level step and strength pass until the strengths
// reach their fixed point. It owns what only it needs: the pass number,
// the deviation, each player's list of results and the fast form of a
// cycle, all made from the tournament as it stands when it starts, and
// hands back where it ended. Nothing changes the tournament's tables but
// the iteration while it runs, and what it made for itself is given back
// when it ends.
#ifndef QUIRALEN_RATING_ITERATION_H_
#define QUIRALEN_RATING_ITERATION_H_

#include <cstdint>

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tournament.h"
#include "rating/fast_cycles.h"

/// The Real nearest to 10^-8; a deviation equal to it counts as converged.
constexpr Real convergenceThreshold = 1e-8L;

/// Where the iteration stands: the number of the current cycle, and the
/// sum of the squared changes of all strengths that the last convergence
/// test measured.
struct IterationState {
  int16_t passNumber = 0;
  Real deviation = 0;
};

/// The first strength pass and the iteration's message, then convergence
/// test, pass number, level step and strength pass until the strengths
/// reach their fixed point; 215 beyond 32767 cycles. Made once the relative
/// results are known. Returns where it ended.
IterationState RunIteration(Tournament& tournament);
/// The same, keeping in `state` where it stands, also when it raises.
void RunIteration(Tournament& tournament, IterationState& state);

/// Measures the deviation into `deviation` and shows it (message 8); true
/// when converged.
bool FixedPointReached(Tournament& tournament, Real& deviation);
/// deviation := the sum of the squared changes, every operation checked
/// (205 on overflow); what FixedPointReached falls back on after a fault.
void MeasureDeviationChecked(Tournament& tournament, Real& deviation);

/// Told when the iteration starts (false) and when it has ended (true),
/// with the tournament and where the iteration stands: lets a measurement
/// time the iteration within a whole run. The program installs none.
using IterationObserver = void (*)(bool ended, const Tournament& tournament,
                                   const IterationState& state);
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
