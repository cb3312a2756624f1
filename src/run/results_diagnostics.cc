#include "run/results_diagnostics.h"

#include "base/diagnostics.h"
#include "explain/explanation_text.h"
#include "explain/open_explanation.h"
#include "explain/read_explanation.h"
#include "explain/encoding_warnings.h"
#include "explain/results_warnings.h"
#include "explain/spreadsheet_hints.h"
#include "rating/compute_explanation.h"
#include "report/write_explanation.h"

using Phase = ReaderTrace::Phase;

// The phase the reader's trace names picks the explainer; after a complete
// read, an error of the report in work is the writing's, any other the
// computation's. A run without a tournament ended before its prompt.
void ExplainRuntimeError(const RuntimeError& error, const Evaluation& run, Diagnostics& out) {
  if (out.HasError()) return;
  const Phase phase = run.tournament ? run.tournament->trace.phase : Phase::kBeforeOpen;
  if (phase == Phase::kBeforeOpen) {
    ExplainErrorBeforeOpening(error, out);
    return;
  }
  if (phase == Phase::kOpening) {
    ExplainOpeningError(error, run.baseName, out);
    return;
  }
  const ResultsFile file{*run.tournament, run.baseName, out};
  if (phase == Phase::kReading) {
    if (!ExplainAsSpreadsheetExport(file, error.number)) ExplainReadingError(file, error);
  } else if (ConcernsReportFile(error, run.report)) {
    ExplainWritingError(error, run.report, run.baseName, out);
  } else if (!ExplainAsSpreadsheetExport(file, error.number)) {
    ExplainComputingError(file, error);
  }
  TellAboutEncoding(file, true);
}

void WarnAboutResultsFile(const Evaluation& run, Diagnostics& out) {
  if (!run.tournament || run.tournament->trace.phase != Phase::kRead) return;
  WarnAboutReadResults(ResultsFile{*run.tournament, run.baseName, out});
}
