#include "explain/count_line_hints.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/code_page.h"
#include "base/diagnostics.h"
#include "base/held_text.h"
#include "base/text_file.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

std::string LineNumber(const ResultsFile& f, std::size_t offset) {
  return NumberText(static_cast<long long>(f.LineOf(offset)));
}

// True when no line end stands between the two offsets of the held text;
// no line numbers are needed for it.
bool OnOneLine(const ResultsFile& f, std::size_t from, std::size_t to) {
  const std::string_view held = f.Text();
  if (from > to || to > held.size()) return false;
  return held.substr(from, to - from).find('\r') == std::string_view::npos;
}

// Game k's count as its token stands in the file: from where it began to
// the first byte of 32 or less; empty when no token was read.
std::string_view CountToken(const ResultsFile& f, int k) {
  const std::string_view held = f.Text();
  const std::size_t token = LinesOfGame(f, k).countToken;
  if (token == kNoPlace || token >= held.size()) return {};
  std::size_t end = token;
  while (end < held.size() && static_cast<unsigned char>(held[end]) > 32) ++end;
  return held.substr(token, end - token);
}

// A text's first character is a capital letter: a UTF-8 text's by its code
// point, a code page 437 text's by the character its byte stands for.
bool BeginsWithCapital(const ResultsFile& f, std::string_view word) {
  if (word.empty()) return false;
  uint32_t codePoint = static_cast<unsigned char>(word[0]);
  if (f.Encoding() == TextEncoding::kUtf8) {
    if (Utf8Sequence(word, 0, codePoint) == 0) return false;
  } else if (codePoint >= 0x80) {
    codePoint = CodePage437Character(static_cast<unsigned char>(word[0]));
  }
  return IsCapitalLetter(codePoint);
}

// The name that a text after a number would be in a result line, without
// its outer blanks, quoted.
std::string QuotedNameAfter(const ResultsFile& f, std::string_view afterNumber) {
  return f.Quoted(WithoutOuterBlanks(HeldPrefix(afterNumber, kMaxTextLength, f.Encoding())));
}

// The value of a decimal number of at most three digits alone on a line
// (after its filler), else 0.
int SmallCountOf(std::string_view line) {
  if (!StartsWithInteger(line, true)) return 0;
  const std::string_view digits = WithoutOuterBlanks(line);
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The count line lost its blank: its first character, a digit or sign,
// was taken as the filler, and the count read from what follows, perhaps
// from the next line.
Cause BlankMissing(const ResultsFile& f, int k) {
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  const char filler = f.HeldByte(lines.countFiller);
  const std::string_view token = CountToken(f, k);
  if (std::string_view("0123456789+-$").find(filler) == std::string_view::npos || token.empty()) {
    return {};
  }
  std::string text = "Der Zeile der Anzahl fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                     f.QuotedCharacter(lines.countFiller) +
                     " wurde als Füllzeichen überlesen, als Anzahl gilt " + std::string(token);
  if (!OnOneLine(f, lines.countFiller, lines.countToken)) {
    text += " aus Zeile " + LineNumber(f, lines.countToken);
  }
  return {lines.countFiller, text + ".", "ihr fehlt das Leerzeichen am Anfang"};
}

// The title line is missing: the title is a number n alone, the count line
// holds a number and more, and exactly n result lines stand from the count
// line on (the line after them is none, or the next game's title).
Cause TitleMissing(const ResultsFile& f, int k, std::string_view afterCount) {
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  if (!IsBlankOrTab(f.HeldByte(lines.titleFiller))) return {};
  const int n = SmallCountOf(AfterFiller(f.LineAround(lines.titleFiller)));
  if (n < 1 || n > kMaxResults) return {};
  std::size_t at = lines.countFiller;
  for (int i = 1; i <= n; ++i) {
    if (at == kNoPlace || !StartsWithInteger(AfterFiller(f.LineAround(at)), false)) return {};
    at = f.NextDataLineAt(at);
  }
  if (at != kNoPlace && StartsWithInteger(AfterFiller(f.LineAround(at)), false)) return {};
  return {lines.titleFiller,
          "Der Partie fehlt die Titelzeile: diese Zeile mit ihrer Anzahl wurde als Titel gelesen "
          "und die Ergebniszeile danach (Zeile " + LineNumber(f, lines.countFiller) +
              ") als Anzahl " + std::string(CountToken(f, k)) + ", so dass das Ergebnis von " +
              QuotedNameAfter(f, afterCount) +
              " verloren geht; vor diese Zeile gehört eine Titelzeile.",
          "die Titelzeile fehlt"};
}

// The count is missing: the line after the title is a result line, whose
// points were read as the count.
Cause CountMissing(const ResultsFile& f, int k, std::string_view afterCount) {
  if (!ReadsAsName(f, afterCount)) return {};
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  return {lines.countFiller,
          "Die Anzahl fehlt: nach der Titelzeile (Zeile " + LineNumber(f, lines.titleFiller) +
              ") steht gleich die Ergebniszeile von " + QuotedNameAfter(f, afterCount) +
              ", deren Punkte " + std::string(CountToken(f, k)) +
              " als Anzahl gelesen werden, so dass ihr Ergebnis verloren geht; die Anzahl gehört "
              "in eine eigene Zeile vor diese.",
          "die Anzahl fehlt"};
}

// Every warning waits for the held text, whose lines it counts.
void Warn(const ResultsFile& f, std::size_t offset, std::string text) {
    f.out.Warning(offset, std::move(text));
}

}  // namespace

std::string_view TextAfterCount(const ResultsFile& f, int k) {
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  const std::string_view token = CountToken(f, k);
  if (lines.countFiller == kNoPlace || token.empty() ||
      !OnOneLine(f, lines.countFiller, lines.countToken)) {
    return {};
  }
  // Blanks, tabs and other control bytes are nothing to tell of.
  const std::string_view rest = f.RestOfLine(lines.countToken + token.size());
  for (char c : rest) {
    if (static_cast<unsigned char>(c) > 32) return rest;
  }
  return {};
}

bool ReadsAsName(const ResultsFile& f, std::string_view afterNumber) {
  if (afterNumber.empty() || !IsBlankOrTab(afterNumber.front())) return false;
  std::string_view rest = WithoutOuterBlanks(afterNumber);
  if (rest.empty()) return false;
  if (f.tournament.names.FindName(HeldPrefix(afterNumber, kMaxTextLength, f.Encoding())) != 0) return true;
  int words = 0;
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlankOrTab(rest[end])) ++end;
    if (!BeginsWithCapital(f, rest.substr(0, end))) return false;
    ++words;
    rest = WithoutOuterBlanks(rest.substr(end));
  }
  return words >= 2;
}

Cause CauseInCountLine(const ResultsFile& f, int k) {
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  if (lines.countFiller == kNoPlace || lines.countToken == kNoPlace) return {};
  Cause cause = BlankMissing(f, k);
  if (!cause.text.empty()) return cause;
  const std::string_view after = TextAfterCount(f, k);
  if (after.empty() || !IsBlankOrTab(after.front())) return {};
  cause = TitleMissing(f, k, after);
  if (!cause.text.empty()) return cause;
  return CountMissing(f, k, after);
}

Cause NoteReadAsTitle(const ResultsFile& f, int k, std::size_t countAt) {
  const std::size_t title = TitleAt(f, k);
  if (title == kNoPlace || countAt == kNoPlace || !StartsWithInteger(f.NextDataLine(countAt), true)) {
    return {};
  }
  // The first game's title written with its blank is a title: its second
  // line is the likelier mistake, which the caller tells.
  if (k == 1 && IsBlankOrTab(f.HeldByte(title))) return {};
  return {title,
          "Diese Zeile wurde als Titel der Partie " + NumberText(k) + " gelesen und Zeile " +
              LineNumber(f, countAt) +
              " als ihre Anzahl: ist sie eine Bemerkung, braucht sie ein „*“ am Anfang; ist der "
              "Titel zweizeilig, gehört er in eine Zeile.",
          "sie wurde als Titel einer Partie gelesen"};
}

bool EndsInEmptyLines(const ResultsFile& f, int k) {
  const std::size_t title = TitleAt(f, k);
  if (k < 2 || k != f.tournament.gameCount || title == kNoPlace || f.tournament.games[k]->resultCount != 0) return false;
  const std::string_view held = f.Text();
  for (std::size_t at = title; at < held.size() && held[at] != kEndOfData; ++at) {
    const char c = held[at];
    if (!IsBlankOrTab(c) && c != '\r' && c != '\n') return false;
  }
  return true;
}

std::string EmptyLinesAtEnd(const ResultsFile& f, int k) {
  const std::string_view held = f.Text();
  const std::size_t title = TitleAt(f, k);
  std::size_t end = held.find(kEndOfData, title);
  if (end == std::string_view::npos) end = held.size();
  std::size_t lines = 0;
  for (std::size_t at = title; at < end; ++at) lines += held[at] == '\r';
  if (end > title && held[end - 1] != '\r' && held[end - 1] != '\n') ++lines;
  return lines <= 1
             ? "Nach der letzten Partie steht noch eine leere Zeile; sie beginnt eine weitere "
               "Partie ohne Ergebnisse und ist zu löschen."
             : "Nach der letzten Partie stehen ab hier noch " +
                   NumberText(static_cast<long long>(lines)) +
                   " leere Zeilen; sie beginnen eine weitere Partie ohne Ergebnisse und sind zu "
                   "löschen.";
}

void WarnAboutCountLines(const ResultsFile& f) {
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const ReaderTrace::GameLines lines = LinesOfGame(f, k);
    if (lines.countFiller == kNoPlace || lines.countToken == kNoPlace) continue;
    // A lost blank is told by the warning about the line's first character.
    if (!BlankMissing(f, k).text.empty()) continue;
    const std::string_view after = TextAfterCount(f, k);
    if (after.empty()) continue;
    Cause cause;
    if (IsBlankOrTab(after.front())) {
      cause = TitleMissing(f, k, after);
      if (cause.text.empty()) cause = CountMissing(f, k, after);
    }
    if (cause.text.empty()) {
      const std::string_view ignored = WithoutOuterBlanks(after);
      const std::string_view shown = HeldPrefix(ignored, 60, f.Encoding());
      cause = {lines.countFiller,
               "Hinter der Anzahl " + std::string(CountToken(f, k)) + " steht noch " +
                   f.Quoted(shown) + (shown.size() < ignored.size() ? "…" : "") +
                   "; das wird überlesen."};
    }
    Warn(f, cause.offset, cause.text);
  }
}
