// The main program: one run's value and the phases in their order.
#ifndef QUIRALEN_RUN_RUN_SEQUENCE_H_
#define QUIRALEN_RUN_RUN_SEQUENCE_H_

#include <memory>
#include <string>

#include "base/text_file.h"
#include "data/tournament.h"
#include "rating/iteration.h"

/// The evaluation of one results file, what a run hands from phase to
/// phase: the base name typed at the prompt, the tournament read from its
/// results file, where its iteration ended, and the one report file that
/// the three reports use in turn. Its caller keeps it until the diagnostics
/// are written, which quote the tournament's held text.
struct Evaluation {
  std::string baseName;
  std::unique_ptr<Tournament> tournament;
  IterationState iteration;
  TextFile report;
};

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
