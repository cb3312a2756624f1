#include "explain/open_explanation.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/held_text.h"
#include "base/text_file.h"
#include "base/windows_names.h"
#include "explain/base_name_hints.h"
#include "explain/explanation_text.h"

namespace {

constexpr std::size_t kMaxCandidates = 5;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWithDat(std::string_view name) {
  return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".dat";
}

// Another process holds the results file's lock: a run of this program
// when the system says so, otherwise a process named as far as it is known.
void ExplainLockedResultsFile(std::string_view baseName, Diagnostics& out) {
  const std::string name = std::string(baseName) + ".DAT";
  const LockHolder holder = TheFileSystem().LockHolderOf(name);
  std::string who;
  if (holder.thisProgram) {
    who = "Ein anderer Lauf des Programms arbeitet gerade mit dieser Datei";
  } else {
    who = LockedByAnotherProcess(holder);
  }
  out.ErrorOfFile(5, name,
                    "Die Ergebnisdatei " + QuotedName(TheFileSystem().FullFileName(name)) +
                        " kann nicht geöffnet werden. " + who +
                        "; dieser Lauf ändert keinen Bericht.");
}

// A name that Windows takes as no file's: a device, or a character that no
// file name may hold. Only the Windows build raises this.
void ExplainImpossibleName(std::string_view baseName, Diagnostics& out) {
  const std::string name = std::string(baseName) + ".DAT";
  const WindowsNameFault fault = FindWindowsNameFault(name);
  std::string reason;
  if (fault.kind == WindowsNameFault::Kind::kDevice) {
    reason = fault.what + " ist unter Windows der Name eines Geräts, auch mit einer Endung wie "
             "\".DAT\" (so auch CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis LPT9); keine Datei "
             "kann so heißen. Es wird nichts geöffnet; bitte die Ergebnisdatei umbenennen und "
             "den neuen Namen eingeben.";
  } else {
    reason = "Unter Windows darf kein Dateiname die Zeichen < > : \" | ? * oder ein Steuerzeichen "
             "enthalten (den Doppelpunkt nur hinter dem Laufwerksbuchstaben, wie in \"C:\"); "
             "dieser enthält " + QuotedName(fault.what) + ". Es wird nichts geöffnet; bitte den "
             "Basisnamen ohne dieses Zeichen eingeben.";
  }
  out.ErrorOfFile(2, name,
                    "Die Ergebnisdatei " + QuotedName(name) + " kann nicht geöffnet werden. " +
                        reason);
}

// What the permissions deny, when they are why the results file cannot be
// opened; "" when they are not.
std::string ReadProtection(const std::string& name) {
  switch (TheFileSystem().ProtectionOf(name, false)) {
    case Protection::kDirectory:
      return "Das Verzeichnis " + QuotedName(TheFileSystem().FullFileName(DirectoryOf(name))) +
             " darf nicht durchsucht werden (keine Zugriffsrechte).";
    case Protection::kFile:
      return "Die Datei ist lesegeschützt (keine Leserechte).";
    case Protection::kUnknown: break;
  }
  return {};
}

// A blank or tab before or after the typed name, which belongs to the name:
// said, with the file that exists without it. True when that file exists.
bool HintAtOuterBlanks(std::string_view baseName, Diagnostics& out, const std::string& name) {
  const std::string_view bare = WithoutOuterBlanks(baseName);
  if (bare.size() == baseName.size() || bare.empty()) return false;
  const bool before = IsBlankOrTab(baseName.front());
  const bool after = IsBlankOrTab(baseName.back());
  std::string text = std::string("Der Basisname ") +
                     (before && after ? "beginnt und endet" : before ? "beginnt" : "endet") +
                     " mit einem Leerzeichen, das zum Namen gehört";
  const std::string bareFile = std::string(bare) + ".DAT";
  const bool exists = TheFileSystem().NameExists(bareFile);
  text += exists ? "; ohne es gibt es die Datei " + QuotedName(bareFile) + "." : ".";
  out.HintOfFile(name, text);
  return exists;
}

void ExplainOpen(std::string_view baseName, Diagnostics& out, int number) {
  // Joined without the check of JoinFileName, which raised this error when
  // the name does not fit.
  const std::string name = std::string(baseName) + ".DAT";
  if (name.size() > kMaxFileName) {
    out.ErrorOfFile(number, name,
                      "Der Basisname ist " + NumberText(static_cast<long long>(baseName.size())) +
                          " Bytes lang; mit \".DAT\" wäre der Dateiname länger als " +
                          NumberText(static_cast<long long>(kMaxFileName)) +
                          " Bytes. Es wird keine Datei geöffnet.");
    return;
  }
  std::string reason;
  switch (number) {
    case 2: reason = "Die Datei gibt es nicht."; break;
    case 3: {
      reason = PathFaultReason(name);
      if (!reason.empty()) break;
      // The first directory on the way that is missing.
      std::string missing = DirectoryOf(name);
      for (std::string up = DirectoryOf(missing);
           up != "." && up != missing && !TheFileSystem().NameExists(up);
           up = DirectoryOf(missing)) {
        missing = up;
      }
      reason = "Das Verzeichnis " + QuotedName(missing) + " gibt es nicht.";
      break;
    }
    case 4: reason = ReasonOfFileError(4); break;
    case 5:
      reason = TheFileSystem().IsDirectoryName(name) ? "Das ist ein Verzeichnis, keine Datei."
                                                     : ReadProtection(name);
      if (reason.empty()) reason = "Der Zugriff auf die Datei wurde verweigert.";
      break;
    default: reason = "Die Datei kann nicht geöffnet werden."; break;
  }
  // The name as the system takes it, from the root: where the file was
  // looked for.
  // Enter alone: the name tried is the extension.
  const std::string nothingTyped =
      baseName.empty() ? "Es wurde kein Basisname eingegeben, also wurde \".DAT\" versucht. " : "";
  out.ErrorOfFile(number, name,
                    nothingTyped + "Die Ergebnisdatei " +
                        QuotedName(TheFileSystem().FullFileName(name)) +
                        " kann nicht geöffnet werden. " + reason);
  if (EndsWithDat(baseName)) {
    out.HintOfFile(name, "Der Basisname wird ohne \".DAT\" eingegeben, also " +
                               QuotedName(baseName.substr(0, baseName.size() - 4)) + ".");
  }
  if (number != 2 || HintAtOuterBlanks(baseName, out, name) || HintAtFileUnderOtherName(name, out)) return;

  // The .DAT files beside it whose name differs only in letter case or
  // extension, or else the first few .DAT files there.
  const std::string::size_type slash = baseName.find_last_of('/');
  const std::string wanted = Lower(slash == std::string::npos ? baseName : baseName.substr(slash + 1));
  std::vector<std::string> similar;
  std::vector<std::string> others;
  // The typed name without its own extension (".dat", ".txt"), if any.
  const std::string::size_type dot = wanted.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string wantedStem = hasExtension ? wanted.substr(0, dot) : std::string();
  for (const std::string& entry : TheFileSystem().DirectoryEntries(DirectoryOf(name))) {
    if (!EndsWithDat(entry)) continue;
    const std::string stem = Lower(entry.substr(0, entry.size() - 4));
    const bool alike = stem == wanted || Lower(entry) == wanted ||
                       (hasExtension && stem == wantedStem);
    (alike ? similar : others).push_back(entry);
  }
  std::sort(similar.begin(), similar.end());
  std::sort(others.begin(), others.end());
  const bool alike = !similar.empty();
  std::vector<std::string>& listed = alike ? similar : others;
  if (listed.empty()) return;
  std::string text = alike ? "Ähnlich heißt: " : "Im Verzeichnis gibt es: ";
  for (std::size_t i = 0; i < listed.size() && i < kMaxCandidates; ++i) {
    if (i > 0) text += ", ";
    text += QuotedName(listed[i]);
  }
  if (listed.size() > kMaxCandidates) {
    text += " und " + NumberText(static_cast<long long>(listed.size() - kMaxCandidates)) + " weitere";
  }
  text += alike ? " (Groß- und Kleinschreibung zählen)." : ".";
  out.HintOfFile(name, text);
}

}  // namespace

void ExplainErrorBeforeOpening(const RuntimeError& error, Diagnostics& out) {
  // The only errors before the results file is named: a piped line that
  // is too long to be a base name, and memory that ran out.
  if (error.number == 203) {
    out.ErrorOfFile(203, "quiralen", "Kein Speicher mehr frei.");
  } else if (error.number == 201) {
    out.ErrorOfFile(201, "quiralen",
                      "Die Zeile der Standardeingabe ist länger als " +
                          NumberText(static_cast<long long>(kMaxFileName)) +
                          " Bytes und kann kein Basisname sein; es wird keine Datei geöffnet.");
  }
}

void ExplainOpeningError(const RuntimeError& error, std::string_view baseName, Diagnostics& out) {
  out.SetResultsFile(std::string(baseName) + ".DAT");
  if (error.site == file_io_site::kAtLocked) {
    ExplainLockedResultsFile(baseName, out);
  } else if (error.site == file_io_site::kAtDeviceName ||
             error.site == file_io_site::kAtForbiddenCharacter) {
    ExplainImpossibleName(baseName, out);
  } else if (error.number == 203) {
    out.ErrorOfFile(203, std::string(baseName) + ".DAT",
                      "Kein Speicher mehr frei beim Öffnen der Ergebnisdatei.");
  } else {
    ExplainOpen(baseName, out, error.number);
  }
}
