#include "run/run_sequence.h"

#include <new>

#include "base/diagnostics.h"
#include "base/field_format.h"
#include "base/file_io.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/banner.h"
#include "console/base_name_prompt.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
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

// Everything a run keeps is set here, and only here, to what it is at
// program start: a second run in the same process (the tests) starts as the
// first.
void StartUp() {
  // A break while a file is opened or read ends the run there as at the
  // console.
  SetInterruptCheck([] { TheConsole().CheckBreak(); });
  TheDiagnostics().Reset();
  ResetTables();
  nameTable.Reset();
  ResetBaseName();
  ResetReader();
  reportFile.Abandon();
  passNumber = 0;
  deviation = 0;
}

void RunMainSequence() {
  ShowBanner();
  ReadResultsFile();
  ComputeReferenceValues();
  ComputeRelativeResults();
  RunIteration();
  WriteGameEvaluationReport();
  ComputeFinalRatings();
  SortRankingList();
  WriteRankingList();
  WriteHtmlRankingList();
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
  } catch (const std::bad_alloc&) {
    reportFile.KeepWrittenBlocks();
    *message = RuntimeErrorMessage(203, kAtMemory);
    Safely([] { ExplainRuntimeError(RuntimeError{203, kAtMemory}); });
    return 203;
  }
}
