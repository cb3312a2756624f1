#include "run/run_sequence.h"

#include <memory>
#include <new>

#include "base/diagnostics.h"
#include "base/field_format.h"
#include "base/file_io.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/banner.h"
#include "console/base_name_prompt.h"
#include "console/console.h"
#include "data/results_reader.h"
#include "data/tournament.h"
#include "rating/final_rating.h"
#include "rating/iteration.h"
#include "rating/reference_values.h"
#include "report/game_evaluation_report.h"
#include "report/html_ranking_list.h"
#include "report/ranking_list_report.h"
#include "run/results_diagnostics.h"

namespace {

// Memory ran out outside the records and the file buffer: a report's
// buffers, the console's texts.
constexpr Site kAtMemory{unit::kRunSequence, 0x0002};

void (*beforeExplaining)() = nullptr;

// The diagnostics only explain a run; whatever fails while they are
// formed leaves the run's outcome as it is, with what was said so far and
// a line that says that more is missing. The memory held for them is given
// back first.
template <typename Explain>
void Safely(Explain explain) {
  if (beforeExplaining != nullptr) beforeExplaining();
  try {
    explain();
  } catch (...) {
    TheDiagnostics().MarkLost();
  }
}

}  // namespace

void SetBeforeExplaining(void (*giveBackMemory)()) { beforeExplaining = giveBackMemory; }

void RunMainSequence(Evaluation& run) {
  run.tournament = std::make_unique<Tournament>();
  Tournament& tournament = *run.tournament;
  ShowBanner();
  run.baseName = AskBaseName();
  ReadResultsFile(TheFileSystem(), run.baseName, tournament);
  ComputeReferenceValues(tournament);
  ComputeRelativeResults(tournament);
  run.iteration = RunIteration(tournament);
  WriteGameEvaluationReport(tournament, run.baseName, run.report);
  ComputeFinalRatings(tournament);
  SortRankingList(tournament);
  WriteRankingList(tournament, run.baseName, run.report);
  WriteHtmlRankingList(tournament, run.baseName, run.report);
}

int RunProgram(Evaluation& run, std::string* message) {
  // A break while a file is opened or read ends the run there as at the
  // console.
  SetInterruptCheck([] { TheConsole().CheckBreak(); });
  TheDiagnostics().Reset();
  try {
    RunMainSequence(run);
    Safely([&run] { WarnAboutResultsFile(run, TheDiagnostics()); });
    return 0;
  } catch (const RuntimeError& error) {
    run.report.KeepWrittenBlocks();
    *message = RuntimeErrorMessage(error.number, error.site);
    Safely([&] { ExplainRuntimeError(error, run, TheDiagnostics()); });
    return error.number;
  } catch (const UserBreak&) {
    run.report.KeepWrittenBlocks();
    return 255;
  } catch (const std::bad_alloc&) {
    run.report.KeepWrittenBlocks();
    *message = RuntimeErrorMessage(203, kAtMemory);
    Safely([&run] { ExplainRuntimeError(RuntimeError{203, kAtMemory}, run, TheDiagnostics()); });
    return 203;
  }
}
