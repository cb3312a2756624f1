// The explanations of a run that ended before the results file was read:
// a base name that cannot be one, and a results file that cannot be opened,
// with the likely cause (a typed ".DAT", a blank around the name, a file
// whose name differs only in letter case) and the files beside it.
#ifndef QUIRALEN_EXPLAIN_OPEN_EXPLANATION_H_
#define QUIRALEN_EXPLAIN_OPEN_EXPLANATION_H_

#include <string_view>

#include "base/diagnostics.h"
#include "base/runtime_error.h"

/// Explains an error raised before the results file was named: a piped
/// line too long to be a base name (201), or memory that ran out (203).
void ExplainErrorBeforeOpening(const RuntimeError& error, Diagnostics& out);

/// Explains an error raised while the results file was opened: another run
/// holding its lock, no memory, or the file's error number with its reason
/// and hints; the file system's look-ups go through TheFileSystem().
void ExplainOpeningError(const RuntimeError& error, std::string_view baseName, Diagnostics& out);

#endif  // QUIRALEN_EXPLAIN_OPEN_EXPLANATION_H_
