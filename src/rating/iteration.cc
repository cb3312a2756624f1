#include "rating/iteration.h"

#include <cstdint>

#include "base/field_format.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/tables.h"
#include "rating/fast_cycles.h"
#include "rating/levels.h"
#include "rating/strengths.h"

int16_t passNumber;
Real deviation;

namespace {

using iteration_site::kAtPassNumber;

IterationObserver iterationObserver = nullptr;
bool fastCyclesAllowed = true;
FastCycleCount fastCycleCount;

// Shows the deviation that a convergence test has measured; true when
// converged. The threshold itself counts as converged.
bool ShowDeviation() {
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
void CycleToFixedPoint(FastCycles& fast) {
  bool fastMade = false;
  bool fastUsable = false;
  while (true) {
    bool converged;
    if (fast.active()) {
      deviation = fast.deviation();
      converged = ShowDeviation();
    } else {
      converged = FixedPointReached();
    }
    if (converged) return;
    passNumber = CheckedAdd16(passNumber, 1, kAtPassNumber);
#ifdef QUIRALEN_FUZZ_MAX_PASSES
    if (passNumber > QUIRALEN_FUZZ_MAX_PASSES) RaiseRuntimeError(215, kAtPassNumber);
#endif
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(passNumber, 0));
    if (fast.active()) {
      const FastCycles::Outcome outcome = fast.Cycle();
      if (outcome == FastCycles::Outcome::kKept) continue;
      ComputeGameLevelStep();
      if (outcome == FastCycles::Outcome::kFaulted) {
        ComputeStrengthPassChecked();
      } else {
        ComputeStrengthPass();
      }
    } else if (passNumber == 1) {
      ComputeLevelStep();
      ComputeStrengthPass();
    } else {
      ComputeGameLevelStep();
      ComputeStrengthPass();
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

void RunIteration() {
  if (iterationObserver != nullptr) iterationObserver(false);
  fastCycleCount = {};
  ComputeStrengthPass();
  ShowAt(1, 14, " Iteration unter Verwendung der Partie-Niveaus: ");
  passNumber = 0;
  // What the fast form makes lives as long as the iteration.
  FastCycles fast;
  try {
    CycleToFixedPoint(fast);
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
  if (passNumber == 0) {
    for (int game = 1; game <= gameCount; ++game) ComputeRelativeGameValue(game);
  }
  if (iterationObserver != nullptr) iterationObserver(true);
}

bool FixedPointReached() {
  // Unchecked into a sum of its own first; a fault measures again with
  // every check, which raises.
  Real sum;
  if (SumSquaredChanges(sum)) {
    deviation = sum;
  } else {
    MeasureDeviationChecked();
  }
  return ShowDeviation();
}

// Sums in place, as the checked measure always has.
void MeasureDeviationChecked() { SumSquaredChangesChecked(deviation); }
