// The main program: start-up, the phases in their order, the fixed-point
// iteration.
#ifndef QUIRALEN_RUN_RUN_SEQUENCE_H_
#define QUIRALEN_RUN_RUN_SEQUENCE_H_

#include <cstdint>
#include <string>

#include "base/runtime_error.h"

/// The number of the current cycle of the iteration.
extern int16_t passNumber;

/// Start-up, the one place that resets what a run keeps: the diagnostics,
/// the tables and the name table empty, the reader's state and the held
/// text as before any file, no report file, pass number and deviation 0.
void StartUp();

/// The phases of a run in their order, from the banner to the page; raises
/// RuntimeError or UserBreak.
void RunMainSequence();

/// Shows " Iteration unter Verwendung der Partie-Niveaus: ", then a level
/// step and a strength pass per cycle, counted as "Durchgang Nr.", until the
/// strengths reach their fixed point; 215 beyond 32767 cycles.
void RunIteration();

/// Told when the iteration starts (false) and when it has ended (true):
/// lets a measurement time the iteration within a whole run. The program
/// installs none.
using IterationObserver = void (*)(bool ended);
void SetIterationObserver(IterationObserver observer);

/// Called just before a run's warnings or its explanation are formed: the
/// program gives back there the memory it holds for them. None by default.
void SetBeforeExplaining(void (*giveBackMemory)());

/// StartUp and the main sequence on the console in use. Returns the exit
/// code: 0, the runtime error number (its message in *message), or 255.
/// Memory that runs out anywhere in the run is runtime error 203.
int RunProgram(std::string* message);

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace run_sequence_site {
inline constexpr Site kAtPassNumber{unit::kRunSequence, 0x0001};
}  // namespace run_sequence_site

#endif  // QUIRALEN_RUN_RUN_SEQUENCE_H_
