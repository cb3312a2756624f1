#include "report/write_explanation.h"

#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/held_text.h"
#include "base/text_file.h"
#include "explain/explanation_text.h"

namespace {

// A report that the file system refused to create for what it is: the
// results file under another name, a terminal, a FIFO that no one reads, or
// a report whose lock another run or process holds;
// "" for any other error.
std::string RefusedReportReason(const RuntimeError& error, const std::string& name,
                                std::string_view baseName) {
  if (error.site == file_io_site::kAtReportLocked) {
    const LockHolder holder = TheFileSystem().LockHolderOf(name);
    const std::string who = holder.thisProgram
                                ? "Ein anderer Lauf des Programms schreibt gerade die Berichte "
                                  "zu dieser Ergebnisdatei"
                                : LockedByAnotherProcess(holder);
    return who + "; dieser Lauf ändert keinen Bericht mehr. Bitte warten, bis er fertig ist, "
                 "und das Programm noch einmal starten.";
  }
  if (error.site == file_io_site::kAtCreateResultsFile) {
    return "Sie ist die Ergebnisdatei unter einem anderen Namen (ein Link auf "
           "sie); die Ergebnisdatei wird nie überschrieben.";
  }
  if (error.site == file_io_site::kAtResultsFileReplaced) {
    return "Die Ergebnisdatei " + QuotedName(TheFileSystem().FullFileName(std::string(baseName) + ".DAT")) +
           " wurde während des Laufs ersetzt (neu gespeichert); die Berichte dieses Laufs "
           "gehörten zum alten Text. Kein Bericht wird mehr geändert; bitte das Programm "
           "noch einmal starten.";
  }
  if (error.site == file_io_site::kAtCreateTerminal) {
    return "Sie ist ein Terminal; ein Bericht wird nicht auf ein Terminal geschrieben.";
  }
  if (error.site == file_io_site::kAtCreateFifo) {
    return "Sie ist eine FIFO (eine benannte Pipe), aus der gerade kein Programm liest; "
           "ohne Leser kann sie nicht zum Schreiben geöffnet werden.";
  }
  return {};
}

// What the permissions deny, when they are why a report cannot be
// created; "" when they are not.
std::string WriteProtection(const std::string& name) {
  switch (TheFileSystem().ProtectionOf(name, true)) {
    case Protection::kDirectory:
      return "Das Verzeichnis " + QuotedName(TheFileSystem().FullFileName(DirectoryOf(name))) +
             " ist schreibgeschützt; darin kann keine Datei angelegt werden.";
    case Protection::kFile:
      return "Die Datei " + QuotedName(TheFileSystem().FullFileName(name)) + " ist schreibgeschützt.";
    // The permissions explain nothing here; the empty text makes ExplainReportFault fall back on
    // ReasonOfFileError.
    case Protection::kUnknown: break;
  }
  return {};
}

void ExplainReportFault(const RuntimeError& error, const std::string& name,
                        std::string_view baseName, Diagnostics& out) {
  const int number = error.number;
  std::string reason = RefusedReportReason(error, name, baseName);
  if (reason.empty() && number == 3) reason = PathFaultReason(name);
  if (reason.empty() && number == 5) {
    reason = TheFileSystem().IsDirectoryName(name) ? "Das ist ein Verzeichnis." : WriteProtection(name);
  }
  if (reason.empty()) reason = ReasonOfFileError(number);
  // A FIFO is never created: its opening failed.
  const char* failed = error.site == file_io_site::kAtCreateFifo ? "geöffnet"
                       : number <= 5                             ? "angelegt"
                                                                 : "geschrieben";
  out.ErrorOfFile(number, name,
                  "Die Datei kann nicht " + std::string(failed) + " werden. " + reason);
}

}  // namespace

bool ConcernsReportFile(const RuntimeError& error, const TextFile& report) {
  const bool fileError = error.number == 3 || error.number == 4 || error.number == 5 ||
                         error.number == 101 || (error.number >= 150 && error.number <= 162);
  return fileError && !report.Name().empty();
}

void ExplainWritingError(const RuntimeError& error, const TextFile& report,
                         std::string_view baseName, Diagnostics& out) {
  ExplainReportFault(error, report.Name(), baseName, out);
}
