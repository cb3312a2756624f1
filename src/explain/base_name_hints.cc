#include "explain/base_name_hints.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/system_remedies.h"

namespace {

constexpr std::string_view kExtension = ".DAT";

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// The file's name without a last extension that follows ".DAT" (of any
// case); "" when it has none.
std::string WithoutSecondExtension(const std::string& entry) {
  const std::string::size_type dot = entry.find_last_of('.');
  if (dot == std::string::npos || dot < kExtension.size() || dot + 1 == entry.size()) return {};
  const std::string first = entry.substr(0, dot);
  if (!SameIgnoringCase(first.substr(first.size() - kExtension.size()), kExtension)) return {};
  return first;
}

// The file differs from the one the program opens only in letter case.
bool HintAtLetterCase(const std::string& prefix, const std::string& typed,
                      const std::string& entry, Diagnostics& out) {
  const std::string opened = typed + std::string(kExtension);
  const std::string stem = entry.substr(0, entry.size() - kExtension.size());
  std::string text = "Es gibt die Datei " + QuotedName(prefix + entry) + "; das Programm öffnet " +
                     QuotedName(prefix + opened) + ", und Groß- und Kleinschreibung zählen. ";
  if (stem != typed && entry.compare(stem.size(), kExtension.size(), kExtension) == 0) {
    text += "Abhilfe: den Basisnamen so schreiben wie die Datei, also " +
            QuotedName(prefix + stem) + ".";
  } else {
    // The name as it is, with the extension in capitals.
    const std::string target = stem + std::string(kExtension);
    text += "Abhilfe: die Datei " + RenameRemedy(prefix + entry, prefix + target) +
            (stem == typed ? "." : " und als Basisnamen " + QuotedName(prefix + stem) + " eingeben.");
  }
  out.HintOfFile(prefix + opened, text);
  return true;
}

}  // namespace

bool HintAtFileUnderOtherName(const std::string& name, Diagnostics& out) {
  const std::string base = name.substr(0, name.size() - kExtension.size());
  const std::string::size_type slash = base.find_last_of('/');
  const std::string prefix = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
  const std::string typed = base.substr(prefix.size());
  if (typed.empty()) return false;
  std::vector<std::string> entries = TheFileSystem().DirectoryEntries(DirectoryOf(name));
  std::sort(entries.begin(), entries.end());
  const std::string opened = typed + std::string(kExtension);
  // One file that differs only in letter case; several are listed as
  // names alike.
  const std::string* alike = nullptr;
  for (const std::string& entry : entries) {
    if (entry == opened || !SameIgnoringCase(entry, opened)) continue;
    if (alike != nullptr) return false;
    alike = &entry;
  }
  if (alike != nullptr) return HintAtLetterCase(prefix, typed, *alike, out);
  for (const std::string& entry : entries) {
    const std::string first = WithoutSecondExtension(entry);
    if (first.empty() || !SameIgnoringCase(first, opened)) continue;
    // The name it is meant to have: its own stem, the extension in capitals.
    const std::string target = first.substr(0, first.size() - kExtension.size()) +
                               std::string(kExtension);
    const std::string hidden = entry.substr(first.size());
    std::string text = "Es gibt die Datei " + QuotedName(prefix + entry) + ": hinter " +
                       QuotedName(first.substr(first.size() - kExtension.size())) +
                       " hat sie noch die Endung " + QuotedName(hidden) +
                       ", die Windows verbirgt. " +
                       HiddenExtensionRemedy(prefix + entry, prefix + target);
    if (target != opened) {
      text += " Dann als Basisnamen " + QuotedName(prefix + target.substr(0, target.size() - kExtension.size())) +
              " eingeben.";
    }
    out.HintOfFile(name, text);
    return true;
  }
  return false;
}
