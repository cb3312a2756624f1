// The explanations of a run's end and the warnings about its results file:
// the phase that the reader's trace names picks the explainer (opening,
// reading, computing, writing the reports), and the warnings follow a
// complete read only.
#ifndef QUIRALEN_RUN_RESULTS_DIAGNOSTICS_H_
#define QUIRALEN_RUN_RESULTS_DIAGNOSTICS_H_

#include "base/diagnostics.h"
#include "base/runtime_error.h"
#include "run/evaluation.h"

/// Explains the runtime error that ended the run, with its place in the
/// results file or the report it concerns and, where known, its likely
/// cause; once the file was read, what its encoding looks like follows.
void ExplainRuntimeError(const RuntimeError& error, const Evaluation& run, Diagnostics& out);

/// After a complete run: warns of a file without games, of results that the
/// file's end left missing, of results without a name, of titles and names
/// cut at 50 characters, of a name twice in one game, of names that differ
/// only in letter case, blanks or tabs, in the spelling of umlauts and ß or
/// in their diacritics, of a name that begins with a number, of data lines
/// whose filler is no blank or tab, of empty lines and of the file's
/// encoding.
void WarnAboutResultsFile(const Evaluation& run, Diagnostics& out);

#endif  // QUIRALEN_RUN_RESULTS_DIAGNOSTICS_H_
