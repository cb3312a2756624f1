#include "run/run_sequence.h"

#include "console/banner.h"
#include "console/console.h"
#include "data/results_diagnostics.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "rating/final_rating.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "report/field_format.h"
#include "report/game_evaluation_report.h"
#include "report/html_ranking_list.h"
#include "report/ranking_list_report.h"
#include "report/text_file.h"
#include "run/diagnostics.h"
#include "run/runtime_error.h"

int16_t passNumber;

namespace {

constexpr Site kAtPassNumber{unit::kRunSequence, 0x0001};

IterationObserver iterationObserver = nullptr;

// The diagnostics only explain a run; whatever fails while they are
// formed leaves the run's outcome as it is, with what was said so far.
template <typename Explain>
void Safely(Explain explain) {
  try {
    explain();
  } catch (...) {
  }
}

}  // namespace

void SetIterationObserver(IterationObserver observer) { iterationObserver = observer; }

void StartUp() {
  TheDiagnostics().Reset();
  ResetTournament();
  reportFile.Abandon();
  ResetReader();
  passNumber = 0;
}

void RunMainSequence() {
  ShowBanner();
  ReadResultsFile();
  ComputeReferenceValues();
  ComputeRelativeResults();
  ComputeStrengthPass();
  RunIteration();
  WriteGameEvaluationReport();
  ComputeFinalRatings();
  SortRankingList();
  WriteRankingList();
  WriteHtmlRankingList();
}

void RunIteration() {
  if (iterationObserver != nullptr) iterationObserver(false);
  ShowAt(1, 14, " Iteration unter Verwendung der Partie-Niveaus: ");
  passNumber = 0;
  while (!FixedPointReached()) {
    passNumber = CheckedAdd16(passNumber, 1, kAtPassNumber);
#ifdef QUIRALEN_FUZZ_MAX_PASSES
    if (passNumber > QUIRALEN_FUZZ_MAX_PASSES) RaiseRuntimeError(215, kAtPassNumber);
#endif
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(passNumber, 0));
    ComputeLevelStep();
    ComputeStrengthPass();
  }
  // Without a single cycle no level step has given the games their relative
  // value; the report shows the value a level step would give.
  if (passNumber == 0) {
    for (int game = 1; game <= gameCount; ++game) ComputeRelativeGameValue(game);
  }
  if (iterationObserver != nullptr) iterationObserver(true);
}

int RunProgram(std::string* message) {
  try {
    StartUp();
    RunMainSequence();
    Safely(WarnAboutResultsFile);
    return 0;
  } catch (const RuntimeError& error) {
    reportFile.KeepWrittenBlocks();
    *message = RuntimeErrorMessage(error.number, error.site);
    Safely([&error] { ExplainRuntimeError(error); });
    return error.number;
  } catch (const UserBreak&) {
    reportFile.KeepWrittenBlocks();
    return 255;
  }
}
