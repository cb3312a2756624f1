// The explanations of a report file that could not be created or written:
// the report named, and why (the results file under another name, a
// terminal, a fault on the path, a directory, the permissions, or what the
// error number means).
#ifndef QUIRALEN_REPORT_WRITE_EXPLANATION_H_
#define QUIRALEN_REPORT_WRITE_EXPLANATION_H_

#include "base/runtime_error.h"

/// True when the error is a file error (3, 4, 5, 101, 150 to 162) raised
/// while a report file was being created or written.
bool ConcernsReportFile(const RuntimeError& error);

/// Explains the error of the report file in work (ConcernsReportFile).
void ExplainWritingError(const RuntimeError& error);

#endif  // QUIRALEN_REPORT_WRITE_EXPLANATION_H_
