// Results files saved by a spreadsheet: tab-separated text (with an empty
// first column, as a spreadsheet's Unicode text, or without one) and CSV
// with semicolons or commas. Told at the file's first data line, with how
// its lines must look, and, after a complete run, the names that begin
// with a tab.
#ifndef QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_
#define QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_

#include "explain/game_lines.h"

/// The hint at the first data line of a file whose lines look like those
/// of a spreadsheet's export, naming the export and showing its first lines
/// as they must look; no text when the file does not look like one.
Cause SpreadsheetExportCause();

/// After an error whose explanation did not blame the export: the hint of
/// SpreadsheetExportCause, when there is one.
void HintAtSpreadsheetExport();

/// After a complete run: a warning at the first name that begins with a
/// tab, and one at the first data line of an export whose lines lack their
/// leading blank.
void WarnAboutSpreadsheetExport();

#endif  // QUIRALEN_EXPLAIN_SPREADSHEET_HINTS_H_
