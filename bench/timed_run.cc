// The program as it runs, with its iteration timed from within: a whole
// run then tells how long it spent outside the iteration, both measured at
// the same moment of a shared machine. Prints "iteration_us N" on standard
// error after the run.
#include <chrono>
#include <cstdio>

#include "rating/iteration.h"
#include "run/program.h"
#include "run/run_sequence.h"

namespace {

std::chrono::steady_clock::time_point iterationStart;
std::chrono::steady_clock::time_point iterationEnd;

void TimeIteration(bool ended, const Tournament&, const IterationState&) {
  (ended ? iterationEnd : iterationStart) = std::chrono::steady_clock::now();
}

}  // namespace

int main() {
  SetIterationObserver(TimeIteration);
  const int exitCode = RunOnUserTerminal();
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(iterationEnd - iterationStart);
  std::fprintf(stderr, "iteration_us %lld\n", static_cast<long long>(micros.count()));
  return exitCode;
}
