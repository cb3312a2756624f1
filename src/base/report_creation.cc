// The one way a report is created, on every system; report_creation.h
// tells what each system gives for it.
#include "base/report_creation.h"

#include "base/file_io_system.h"
#include "base/runtime_error.h"

std::unique_ptr<OutputFile> CreateReport(ReportPrimitives& system, const std::string& name) {
  using namespace file_io_site;
  if (!system.TakesName(name)) RaiseRuntimeError(3, kAtCreate);
  // A run that has begun its reports writes them all from its text; before
  // that, a results file saved anew ends it.
  const bool begun = system.ReportsBegun();
  if (!begun && system.ResultsFileReplaced()) RaiseRuntimeError(5, kAtResultsFileReplaced);
  // A device by its name alone is refused as a terminal is.
  if (system.NamesDevice(name)) RaiseRuntimeError(5, kAtCreateTerminal);
  // A report that no one may write (a list kept on purpose) is never
  // written; asked before the open, so that it holds also where the system
  // would let root or an administrator through. The results file under
  // another name is told as such below.
  const ReportNameLook look = system.LookAt(name);
  if (look.writeProtected && !look.resultsFile) RaiseRuntimeError(5, kAtCreate);
  // Opened without emptying it, so that a report that turns out to be the
  // results file is left alone; without waiting, so that a FIFO that no
  // one reads fails at once instead of hanging.
  ReportOpening opening = system.OpenWithoutEmptying(name);
  if (opening.report == nullptr) {
    if (opening.fifoWithoutReader) RaiseRuntimeError(152, kAtCreateFifo);
    RaiseRuntimeError(opening.errorNumber, kAtCreate);
  }
  // From here on a refusal closes the file as the error leaves.
  OpenedReport& report = *opening.report;
  // The results file is still open: it is known even when its name now
  // leads to another file.
  if (report.IsResultsFile()) RaiseRuntimeError(5, kAtCreateResultsFile);
  // A report on a terminal would write the names' bytes, escape sequences
  // and all, to a screen.
  if (report.IsTerminal()) RaiseRuntimeError(5, kAtCreateTerminal);
  if (report.IsRegular()) {
    if (system.LocksReports()) {
      // A file that this open made is taken away again when the run is
      // refused here: it leaves every report it had not begun as it was.
      // It is taken away while the file is still open and locked, so that
      // no other run comes to it meanwhile.
      auto refuse = [&](Site site) {
        if (!look.exists && report.WasEmpty()) system.RemoveMadeFile(name);
        RaiseRuntimeError(5, site);
      };
      // The check that the results file was not replaced is made under
      // the report's lock (file_io_posix.cc tells why that closes the race
      // of two runs on two texts of one base).
      if (!report.Lock()) refuse(kAtReportLocked);
      if (!begun && system.ResultsFileReplaced()) refuse(kAtResultsFileReplaced);
    }
    // Only a regular file is emptied; a device or a FIFO has nothing to
    // empty.
    if (const int error = report.Empty(); error != 0) RaiseRuntimeError(error, kAtEmpty);
  }
  return report.ForWriting();
}
