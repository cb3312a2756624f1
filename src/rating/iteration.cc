#include "rating/iteration.h"

#include <cstdint>

#include "base/field_format.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/tables.h"
#include "data/tournament.h"
#include "rating/fast_cycles.h"
#include "rating/levels.h"
#include "rating/strengths.h"

namespace {

using iteration_site::kAtPassNumber;

IterationObserver iterationObserver = nullptr;
bool fastCyclesAllowed = true;
FastCycleCount fastCycleCount;

// Shows the deviation that a convergence test has measured; true when
// converged. The threshold itself counts as converged.
bool ShowDeviation(Real deviation) {
  const bool converged = deviation <= convergenceThreshold;
  ShowAt(20, 16, "Abweichung vom Fixpunkt: ");
  TheConsole().Write(FormatReal(deviation, 13, 8));
  return converged;
}

}  // namespace

void SetIterationObserver(IterationObserver observer) { iterationObserver = observer; }

void SetFastCycles(bool allowed) { fastCyclesAllowed = allowed; }

FastCycleCount LastFastCycles() { return fastCycleCount; }

namespace {

// The loop of the iteration: convergence test, pass number and a cycle,
// until the strengths reach their fixed point. The first cycle is made the
// checked sweeps' way: its level step forms the relative game values, which
// no later cycle changes, and its checks meet every fault of counts and
// indices that the tables can hold. A later cycle takes the fast form while
// every value it reads can be a pair; a cycle that the fast form hands over
// is made the checked sweeps' way from the records that the last cycle
// left, after a fault flag with the checked pass, so that the fault is
// raised where it always has been.
void CycleToFixedPoint(Tournament& t, FastCycles& fast, IterationState& state) {
  bool fastMade = false;
  bool fastUsable = false;
  while (true) {
    bool converged;
    if (fast.active()) {
      state.deviation = fast.deviation();
      converged = ShowDeviation(state.deviation);
    } else {
      converged = FixedPointReached(t, state.deviation);
    }
    if (converged) return;
    state.passNumber = CheckedAdd16(state.passNumber, 1, kAtPassNumber);
#ifdef QUIRALEN_FUZZ_MAX_PASSES
    if (state.passNumber > QUIRALEN_FUZZ_MAX_PASSES) RaiseRuntimeError(215, kAtPassNumber);
#endif
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(state.passNumber, 0));
    if (fast.active()) {
      const FastCycles::Outcome outcome = fast.Cycle();
      if (outcome == FastCycles::Outcome::kKept) continue;
      ComputeGameLevelStep(t);
      if (outcome == FastCycles::Outcome::kFaulted) {
        ComputeStrengthPassChecked(t);
      } else {
        ComputeStrengthPass(t);
      }
    } else if (state.passNumber == 1) {
      ComputeLevelStep(t);
      ComputeStrengthPass(t);
    } else {
      ComputeGameLevelStep(t);
      ComputeStrengthPass(t);
    }
    if (!fastCyclesAllowed) continue;
    if (!fastMade) {
      fastMade = true;
      fastUsable = fast.Make();
    }
    if (fastUsable) fast.TakeUp();
  }
}

}  // namespace

IterationState RunIteration(Tournament& tournament) {
  IterationState state;
  RunIteration(tournament, state);
  return state;
}

void RunIteration(Tournament& tournament, IterationState& state) {
  if (iterationObserver != nullptr) iterationObserver(false, tournament, state);
  fastCycleCount = {};
  ComputeStrengthPass(tournament);
  ShowAt(1, 14, " Iteration unter Verwendung der Partie-Niveaus: ");
  state.passNumber = 0;
  // What the fast form makes lives as long as the iteration.
  FastCycles fast(tournament);
  try {
    CycleToFixedPoint(tournament, fast, state);
  } catch (...) {
    // Whatever ends the iteration early (215 at the pass number, a break
    // at the console) finds the records as the last cycle left them.
    if (fast.active()) fast.WriteBack();
    fastCycleCount = fast.count();
    throw;
  }
  if (fast.active()) fast.WriteBack();
  fastCycleCount = fast.count();
  // Without a single cycle no level step has given the games their relative
  // value; the report shows the value a level step would give.
  if (state.passNumber == 0) {
    for (int game = 1; game <= tournament.gameCount; ++game) {
      ComputeRelativeGameValue(tournament, game);
    }
  }
  if (iterationObserver != nullptr) iterationObserver(true, tournament, state);
}

bool FixedPointReached(Tournament& tournament, Real& deviation) {
  // Unchecked into a sum of its own first; a fault measures again with
  // every check, which raises.
  Real sum;
  if (SumSquaredChanges(tournament, sum)) {
    deviation = sum;
  } else {
    MeasureDeviationChecked(tournament, deviation);
  }
  return ShowDeviation(deviation);
}

// Sums in place, as the checked measure always has.
void MeasureDeviationChecked(Tournament& tournament, Real& deviation) {
  SumSquaredChangesChecked(tournament, deviation);
}
