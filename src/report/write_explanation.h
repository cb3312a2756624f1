// The explanations of a report file that could not be created or written:
// the report named, and why (the results file under another name, a
// terminal, a fault on the path, a directory, the permissions, or what the
// error number means).
#ifndef QUIRALEN_REPORT_WRITE_EXPLANATION_H_
#define QUIRALEN_REPORT_WRITE_EXPLANATION_H_

#include <string_view>

#include "base/diagnostics.h"
#include "base/runtime_error.h"
#include "base/text_file.h"

/// True when the error is a file error (3, 4, 5, 101, 150 to 162) raised
/// while the report file was being created or written.
bool ConcernsReportFile(const RuntimeError& error, const TextFile& report);

/// Explains the error of the report file in work (ConcernsReportFile), of
/// the run of that base name.
void ExplainWritingError(const RuntimeError& error, const TextFile& report,
                         std::string_view baseName, Diagnostics& out);

#endif  // QUIRALEN_REPORT_WRITE_EXPLANATION_H_
