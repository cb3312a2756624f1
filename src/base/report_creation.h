// How a report is created, on every system: what a report may never be,
// which refusal comes first when several apply, and that nothing of a file
// changes before every check has passed. Each system's file system
// (file_io_posix.cc, file_io_windows.cc) gives only the primitives below;
// the rest of the program sees FileSystem::Create in file_io.h.
#ifndef QUIRALEN_BASE_REPORT_CREATION_H_
#define QUIRALEN_BASE_REPORT_CREATION_H_

#include <memory>
#include <string>

#include "base/file_io.h"

/// What a report's name leads to before it is opened.
struct ReportNameLook {
  bool exists = false;          // the name leads to something
  bool writeProtected = false;  // an existing file that no one may write
  bool resultsFile = false;     // the file opened for reading, as far as the
                                // system tells before an open
};

/// A report opened for writing without emptying it. Until it is handed
/// over for writing its destruction closes the file.
class OpenedReport {
 public:
  virtual ~OpenedReport() = default;
  /// True when it is the file opened for reading (the same device and
  /// inode, or volume and file index), however its name leads there.
  virtual bool IsResultsFile() const = 0;
  /// True when it is a terminal (a console).
  virtual bool IsTerminal() const = 0;
  /// True when it is a file on a disk; a device or a FIFO has nothing to
  /// empty and is not locked.
  virtual bool IsRegular() const = 0;
  /// True when it was empty as opened.
  virtual bool WasEmpty() const = 0;
  /// Locks it for the rest of the run; false when another process holds
  /// its lock. A file system without locks lets it go on as before.
  virtual bool Lock() = 0;
  /// Empties it; 0, or the runtime error number of the failure.
  virtual int Empty() = 0;
  /// Hands it over for writing.
  virtual std::unique_ptr<OutputFile> ForWriting() = 0;
};

/// An open that succeeded (report) or failed (errorNumber, and whether it
/// failed because the name leads to a FIFO that no one reads).
struct ReportOpening {
  std::unique_ptr<OpenedReport> report;
  int errorNumber = 0;
  bool fifoWithoutReader = false;
};

/// What a system's file system gives for creating a report.
class ReportPrimitives {
 public:
  virtual ~ReportPrimitives() = default;
  /// False for a name that the system cannot take (a NUL byte in it, on
  /// Windows also one that is no UTF-8).
  virtual bool TakesName(const std::string& name) = 0;
  /// True when a report of this run is locked: the run has begun its
  /// reports and writes them all from its text.
  virtual bool ReportsBegun() const = 0;
  /// True when the name of the file opened for reading leads to another
  /// file now (it was saved anew during the run); false when it leads
  /// nowhere or the file read is no regular file.
  virtual bool ResultsFileReplaced() const = 0;
  /// True when the name stands for a device by its name alone (on Windows
  /// CON, AUX, COM1 ..., but not NUL, which takes the bytes and keeps none).
  virtual bool NamesDevice(const std::string& name) = 0;
  /// What the name leads to before it is opened.
  virtual ReportNameLook LookAt(const std::string& name) = 0;
  /// Opens the file for writing, creating it when it is not there, without
  /// emptying it and without waiting.
  virtual ReportOpening OpenWithoutEmptying(const std::string& name) = 0;
  /// True when this system locks reports.
  virtual bool LocksReports() const = 0;
  /// Takes away again a file that the open made.
  virtual void RemoveMadeFile(const std::string& name) = 0;
};

/// Creates the report, or empties an existing one, as FileSystem::Create
/// tells, through the system's primitives.
std::unique_ptr<OutputFile> CreateReport(ReportPrimitives& system, const std::string& name);

#endif  // QUIRALEN_BASE_REPORT_CREATION_H_
