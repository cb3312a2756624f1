// The main program: the phases of a run in their order, on its value.
#ifndef QUIRALEN_RUN_RUN_SEQUENCE_H_
#define QUIRALEN_RUN_RUN_SEQUENCE_H_

#include <string>

#include "run/evaluation.h"

/// The phases of a run in their order, from the banner to the page, on a
/// new tournament; raises RuntimeError or UserBreak.
void RunMainSequence(Evaluation& run);

/// Called just before a run's warnings or its explanation are formed: the
/// program gives back there the memory it holds for them. None by default.
void SetBeforeExplaining(void (*giveBackMemory)());

/// The main sequence on the console in use, on a run that has not started:
/// the diagnostics begin empty. Returns the exit code: 0, the runtime error
/// number (its message in *message), or 255. Memory that runs out anywhere
/// in the run is runtime error 203.
int RunProgram(Evaluation& run, std::string* message);

#endif  // QUIRALEN_RUN_RUN_SEQUENCE_H_
