// The explanations of a run that ended in the computation: a reference
// value of 0 or 0/0 (the game that causes it, in the order the computation
// meets it), a product or a count beyond its bounds, an iteration that does
// not settle, and the rest in a sentence.
#ifndef QUIRALEN_RATING_COMPUTE_EXPLANATION_H_
#define QUIRALEN_RATING_COMPUTE_EXPLANATION_H_

#include "explain/explanation_text.h"

#include "base/runtime_error.h"

/// Explains an error raised after the results file was read that concerns
/// no report file (200, 203, 205, 207, 215, and any other).
void ExplainComputingError(const ResultsFile& f, const RuntimeError& error);

#endif  // QUIRALEN_RATING_COMPUTE_EXPLANATION_H_
