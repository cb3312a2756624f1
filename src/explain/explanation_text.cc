#include "explain/explanation_text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/held_text.h"
#include "base/text_file.h"
#include "base/utf8.h"
#include "data/results_input.h"
#include "data/tournament.h"

// The results file of the base name, as the reader opened it.
ResultsFile::ResultsFile(const Tournament& tournament, std::string_view baseName,
                         Diagnostics& out)
    : tournament(tournament), out(out) {
  if (out.ResultsFile().empty()) out.SetResultsFile(JoinFileName(baseName, ".DAT"));
  if (out.ResultsText().empty() && !Text().empty()) out.KeepResultsText(Text(), Encoding());
}

std::string NumberText(long long value) { return std::to_string(value); }

std::string LockedByAnotherProcess(const LockHolder& holder) {
  std::string who = "Die Datei ist von einem anderen Prozess gesperrt";
  if (holder.pid <= 0) return who + " (welcher Prozess die Sperre hält, lässt sich nicht feststellen)";
  return who + " (" + (holder.command.empty() ? std::string() : QuotedName(holder.command) + ", ") +
         "Prozessnummer " + NumberText(holder.pid) + ")";
}

bool IsBlankOrTab(char byte) { return byte == ' ' || byte == '\t'; }

char ResultsFile::HeldByte(std::size_t offset) const {
  return offset < Text().size() ? Text()[offset] : '\0';
}

// The character at an offset of the held text in quotation marks; in a
// UTF-8 text the whole character, and beyond ASCII its code point beside
// it, since it may look like another or show as nothing.
std::string ResultsFile::QuotedCharacter(std::size_t offset) const {
  const char byte = HeldByte(offset);
  uint32_t codePoint = 0;
  const std::size_t length = Encoding() == TextEncoding::kUtf8 && offset < Text().size()
                                 ? Utf8Sequence(Text(), offset, codePoint)
                                 : 0;
  if (length <= 1) return Quoted(std::string_view(&byte, 1));
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(codePoint));
  return Quoted(Text().substr(offset, length)) + code;
}

// A text without the blanks and tabs before and after it.
std::string_view WithoutOuterBlanks(std::string_view name) {
  while (!name.empty() && IsBlankOrTab(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlankOrTab(name.back())) name.remove_suffix(1);
  return name;
}

// A data line without its filler.
std::string_view AfterFiller(std::string_view line) {
  return line.empty() ? line : line.substr(1);
}

// The bytes from the offset to its line end.
std::string_view ResultsFile::RestOfLine(std::size_t offset) const {
  const std::string_view held = Text();
  if (offset >= held.size()) return {};
  std::size_t end = offset;
  while (end < held.size() && held[end] != '\r' && held[end] != kEndOfData) ++end;
  return held.substr(offset, end - offset);
}

// The bytes of the line that holds the offset, from its first byte to its
// line end.
std::string_view ResultsFile::LineAround(std::size_t offset) const {
  const std::string_view held = Text();
  if (offset >= held.size()) return {};
  std::size_t start = offset;
  while (start > 0 && held[start - 1] != '\r' && held[start - 1] != '\n') --start;
  return RestOfLine(start);
}

// The data line after the one that holds the offset, comment lines skipped,
// without its filler; empty at the end of the file.
std::string_view ResultsFile::NextDataLine(std::size_t offset) const {
  const std::size_t at = NextDataLineAt(offset);
  return at == kNoPlace ? std::string_view() : AfterFiller(LineAround(at));
}

std::size_t ResultsFile::NextDataLineAt(std::size_t offset) const {
  const std::string_view held = Text();
  std::size_t at = held.find('\r', offset);
  while (at != std::string_view::npos) {
    ++at;
    if (at < held.size() && held[at] == '\n') ++at;
    if (at >= held.size() || held[at] == kEndOfData) return kNoPlace;
    if (held[at] != '*') return at;
    at = held.find('\r', at);
  }
  return kNoPlace;
}

// The token runs to the first blank or tab, and the reader's own rules
// say whether it is a decimal integer.
bool StartsWithInteger(std::string_view text, bool alone) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsBlankOrTab(text[end])) ++end;
  const NumberForm form = ClassifyNumberToken(text.substr(0, end));
  if (form != NumberForm::kDecimal && form != NumberForm::kDecimalBeyond32Bits) return false;
  const std::string_view rest = text.substr(end);
  if (alone) return WithoutOuterBlanks(rest).empty();
  return !WithoutOuterBlanks(rest).empty();
}

// Why a name cannot be reached when a step on the way is a file and no
// directory, or symbolic links lead round in a loop; "" otherwise.
std::string PathFaultReason(const std::string& name) {
  const PathFault fault = TheFileSystem().FindPathFault(name);
  switch (fault.kind) {
    case PathFault::Kind::kNotDirectory:
      return QuotedName(fault.part) + " ist eine Datei, kein Verzeichnis.";
    case PathFault::Kind::kLoop:
      return QuotedName(fault.part) +
             " ist ein symbolischer Link, der im Kreis verweist (eine Schleife "
             "symbolischer Links).";
    default: return {};
  }
}

std::string ReasonOfFileError(int number) {
  switch (number) {
    case 3: return "Das Verzeichnis gibt es nicht.";
    case 4: return "Es sind zu viele Dateien geöffnet.";
    case 5: return "Der Zugriff wurde verweigert.";
    case 101: return "Der Datenträger ist voll oder die Datei darf nicht weiter wachsen.";
    case 150: return "Der Datenträger ist schreibgeschützt.";
    case 152: return "Das Laufwerk ist nicht bereit.";
    case 154: return "Ein Lese- oder Schreibfehler des Geräts (Prüfsumme).";
    case 156: return "Das Gerät kann nicht gefunden werden.";
    case 158: return "Ein Sektor wurde nicht gefunden.";
    case 160: return "Ein Schreibfehler des Geräts.";
    case 161: return "Ein Lesefehler des Geräts.";
    case 162: return "Ein allgemeiner Gerätefehler.";
    default: return "Ein Gerätefehler.";
  }
}
