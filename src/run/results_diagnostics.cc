#include "run/results_diagnostics.h"

#include "base/diagnostics.h"
#include "data/results_reader.h"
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
// computation's.
void ExplainRuntimeError(const RuntimeError& error) {
  if (TheDiagnostics().HasError()) return;
  const Phase phase = TheReaderTrace().phase;
  if (phase == Phase::kBeforeOpen) {
    ExplainErrorBeforeOpening(error);
    return;
  }
  if (phase == Phase::kOpening) {
    ExplainOpeningError(error);
    return;
  }
  HandOverResultsFile();
  if (phase == Phase::kReading) {
    if (!ExplainAsSpreadsheetExport(error.number)) ExplainReadingError(error);
  } else if (ConcernsReportFile(error)) {
    ExplainWritingError(error);
  } else if (!ExplainAsSpreadsheetExport(error.number)) {
    ExplainComputingError(error);
  }
  TellAboutEncoding(true);
}

void WarnAboutResultsFile() {
  if (TheReaderTrace().phase != Phase::kRead) return;
  WarnAboutReadResults();
}
