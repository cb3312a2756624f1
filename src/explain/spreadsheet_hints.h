// Results files saved by a spreadsheet: tab-separated text (with an empty
// first column, as a spreadsheet's Unicode text, or without one) and CSV
// with semicolons or commas. Told at the export's first line, with how its
// lines must look, and, after a complete run, the names that begin with a
// tab.
#ifndef QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_
#define QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_

#include "explain/explanation_text.h"

/// For a run that failed while reading or computing, on a file whose lines
/// look like those of a spreadsheet's export: the error explained as that
/// export, at the file's first line in the export's form, with its first
/// lines as they must look. False when the file does not look like one.
bool ExplainAsSpreadsheetExport(const ResultsFile& f, int number);

/// After a complete run: a warning at the first name that begins with a
/// tab, and one at the first data line of an export whose lines lack their
/// leading blank.
void WarnAboutSpreadsheetExport(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_
