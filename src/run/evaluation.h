// The evaluation of one results file: the value that a run hands from
// phase to phase.
#ifndef QUIRALEN_RUN_EVALUATION_H_
#define QUIRALEN_RUN_EVALUATION_H_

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

#endif  // QUIRALEN_RUN_EVALUATION_H_
