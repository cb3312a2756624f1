// The explanations of a run that ended while the results file was read: a
// token that is no number (the reader says why), a value or a count beyond
// its table, a file that goes on beyond what is read of it, and a read that
// failed; each at its line, with the line most likely to be changed.
#ifndef QUIRALEN_EXPLAIN_READ_EXPLANATION_H_
#define QUIRALEN_EXPLAIN_READ_EXPLANATION_H_

#include "explain/explanation_text.h"

#include "base/runtime_error.h"

/// Explains an error raised while the results file was read (106, 201,
/// 203, or the file's error number).
void ExplainReadingError(const ResultsFile& f, const RuntimeError& error);

#endif  // QUIRALEN_EXPLAIN_READ_EXPLANATION_H_
