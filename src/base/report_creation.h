// How a report is created, on every system: what a report may never be,
// which refusal comes first when several apply, and that nothing of a file
// changes before every check has passed. Each system's file system
// (file_io_posix.cc, file_io_windows.cc) gives only the primitives that
// ReportPrimitives names and calls CreateReport from FileSystem::Create;
// the rest of the program sees only file_io.h. The primitives are bound at
// compile time: nothing of a create is virtual beyond FileSystem::Create
// itself (the sanitizer's first look at a type needs a free descriptor,
// which a create with every descriptor taken has not).
#ifndef QUIRALEN_BASE_REPORT_CREATION_H_
#define QUIRALEN_BASE_REPORT_CREATION_H_

#include <concepts>
#include <memory>
#include <string>

#include "base/file_io.h"
#include "base/file_io_system.h"
#include "base/runtime_error.h"

/// What a report's name leads to before it is opened.
struct ReportNameLook {
  bool exists = false;          // the name leads to something
  bool writeProtected = false;  // an existing file that no one may write
  bool resultsFile = false;     // the file opened for reading, as far as the
                                // system tells before an open
};

/// A report opened for writing without emptying it; until it is handed
/// over for writing, its destruction closes the file.
template <class Report>
concept OpenedReport = requires(Report& report, const Report& opened) {
  // The file opened for reading (the same device and inode, or volume and
  // file index), however the name leads there.
  { opened.IsResultsFile() } -> std::same_as<bool>;
  // A terminal (a console).
  { opened.IsTerminal() } -> std::same_as<bool>;
  // A file on a disk; a device or a FIFO has nothing to empty and is not
  // locked.
  { opened.IsRegular() } -> std::same_as<bool>;
  // Empty as it was opened.
  { opened.WasEmpty() } -> std::same_as<bool>;
  // Locks it for the rest of the run; false when another process holds its
  // lock. A file system without locks lets the run go on as before.
  { report.Lock() } -> std::same_as<bool>;
  // Empties it: 0, or the runtime error number of the failure.
  { report.Empty() } -> std::same_as<int>;
  // Hands it over for writing.
  { report.ForWriting() } -> std::same_as<std::unique_ptr<OutputFile>>;
};

/// An open that succeeded (report) or failed (errorNumber, and whether it
/// failed because the name leads to a FIFO that no one reads).
template <class Report>
struct ReportOpening {
  std::unique_ptr<Report> report;
  int errorNumber = 0;
  bool fifoWithoutReader = false;
};

/// What a system's file system gives for creating a report.
template <class System>
concept ReportPrimitives = requires(System& system, const System& held, const std::string& name) {
  // The report that an open gives.
  requires OpenedReport<typename System::Report>;
  // False for a name that the system cannot take (a NUL byte in it, on
  // Windows also one that is no UTF-8).
  { system.TakesName(name) } -> std::same_as<bool>;
  // True when a report of this run is locked: the run has begun its
  // reports and writes them all from its text.
  { held.ReportsBegun() } -> std::same_as<bool>;
  // True when the name of the file opened for reading leads to another
  // file now (it was saved anew during the run); false when it leads
  // nowhere or the file read is no regular file.
  { held.ResultsFileReplaced() } -> std::same_as<bool>;
  // True when the name stands for a device by its name alone (on Windows
  // CON, AUX, COM1 ..., but not NUL, which takes the bytes and keeps none).
  { system.NamesDevice(name) } -> std::same_as<bool>;
  // What the name leads to before it is opened.
  { system.LookAt(name) } -> std::same_as<ReportNameLook>;
  // Opens the file for writing, creating it when it is not there, without
  // emptying it and without waiting.
  { system.OpenWithoutEmptying(name) } -> std::same_as<ReportOpening<typename System::Report>>;
  // True when the system locks reports.
  { held.LocksReports() } -> std::same_as<bool>;
  // Takes away again a file that the open made.
  { system.RemoveMadeFile(name) } -> std::same_as<void>;
};

/// Creates the report, or empties an existing one, as FileSystem::Create
/// tells, through the system's primitives.
template <ReportPrimitives System>
std::unique_ptr<OutputFile> CreateReport(System& system, const std::string& name) {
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
  ReportOpening<typename System::Report> opening = system.OpenWithoutEmptying(name);
  if (opening.report == nullptr) {
    if (opening.fifoWithoutReader) RaiseRuntimeError(152, kAtCreateFifo);
    RaiseRuntimeError(opening.errorNumber, kAtCreate);
  }
  // From here on a refusal closes the file as the error leaves.
  typename System::Report& report = *opening.report;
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
      // It is taken away while it is still open and locked, so that no
      // other run comes to it meanwhile.
      auto refuse = [&](Site site) {
        if (!look.exists && report.WasEmpty()) system.RemoveMadeFile(name);
        RaiseRuntimeError(5, site);
      };
      // The check that the results file was not replaced is made under the
      // report's lock (file_io_posix.cc tells why that closes the race of
      // two runs on two texts of one base).
      if (!report.Lock()) refuse(kAtReportLocked);
      if (!begun && system.ResultsFileReplaced()) refuse(kAtResultsFileReplaced);
    }
    // Only a regular file is emptied; a device or a FIFO has nothing to
    // empty.
    if (const int error = report.Empty(); error != 0) RaiseRuntimeError(error, kAtEmpty);
  }
  return report.ForWriting();
}

#endif  // QUIRALEN_BASE_REPORT_CREATION_H_
