#include "explain/read_explanation.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "data/name_table.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/count_line_hints.h"
#include "explain/explanation_text.h"
#include "explain/game_line_hints.h"
#include "explain/game_lines.h"

namespace {

using Item = ReaderTrace::Item;

constexpr std::string_view kDigitsThenOther = "auf die Ziffern folgen direkt andere Zeichen";

// Why a token is no number, in words: the reader's rules tell what it is.
std::string WhyNoNumber(std::string_view token, Item item) {
  switch (ClassifyNumberToken(token)) {
    case NumberForm::kDecimalFraction:
      return item == Item::kCount
                 ? "die Anzahl ist eine ganze Zahl, ohne Komma oder Dezimalpunkt"
                 : "Punkte sind ganze Zahlen, ohne Komma oder Dezimalpunkt";
    case NumberForm::kEmpty:
    case NumberForm::kSignAlone: return "ein Vorzeichen oder \"$\" allein ist keine Zahl";
    // A token that reads as a number raises no 106; should one come here,
    // it gets the words of the tokens beyond the bounds.
    case NumberForm::kDecimal:
    case NumberForm::kHexadecimal:
    case NumberForm::kDecimalBeyond32Bits:
    case NumberForm::kHexBeyond32Bits: return "die Zahl liegt außerhalb des 32-Bit-Bereichs";
    case NumberForm::kDigitsThenOther: return std::string(kDigitsThenOther);
    case NumberForm::kNoDigits: break;
  }
  return "es ist keine Zahl";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line of a spreadsheet saved as CSV: a semicolon next to a digit
// (";142;Jürgen", "3;;"), or a comma between a number and a name
// ("142,Jürgen"; "12,5" is a decimal comma and told as such).
bool LooksLikeCsv(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const bool digitBefore = at > 0 && IsDigit(line[at - 1]);
    const bool digitAfter = at + 1 < line.size() && IsDigit(line[at + 1]);
    if (line[at] == ';' && (digitBefore || digitAfter)) return true;
    if (line[at] == ',' && digitBefore && at + 1 < line.size() && !digitAfter &&
        !IsBlankOrTab(line[at + 1])) {
      return true;
    }
  }
  return false;
}

// The line as it must look: a blank, the number, and for a result a blank
// and the name; empty when the line holds no number.
std::string AsDataLine(std::string_view line, bool count) {
  constexpr std::string_view kSeparators = " \t;,";
  const std::size_t begin = std::min(line.find_first_not_of(kSeparators), line.size());
  std::size_t end = begin;
  if (end < line.size() && (line[end] == '-' || line[end] == '+')) ++end;
  const std::size_t digits = end;
  while (end < line.size() && IsDigit(line[end])) ++end;
  if (end == digits) return {};
  std::string out = " " + std::string(line.substr(begin, end - begin));
  if (count) return out;
  std::string_view name = line.substr(end);
  name.remove_prefix(std::min(name.find_first_not_of(kSeparators), name.size()));
  while (!name.empty() && kSeparators.find(name.back()) != std::string_view::npos) {
    name.remove_suffix(1);
  }
  if (!name.empty()) out += " " + std::string(name);
  return out;
}

// The line read as the missing result of a count one too large is the next
// game's title when a count line follows it and then as many result lines
// (points, a blank, a name) as that count says.
bool NextGameBeginsAt(const ResultsFile& f, std::size_t offset) {
  const std::size_t countAt = f.NextDataLineAt(offset);
  if (countAt == kNoPlace) return false;
  const std::string_view countLine = AfterFiller(f.LineAround(countAt));
  if (!StartsWithInteger(countLine, true)) return false;
  const std::string_view digits = WithoutOuterBlanks(countLine);
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  int count = 0;
  for (char c : digits) count = count * 10 + (c - '0');
  if (count < 1 || count > kMaxResults) return false;
  std::size_t at = countAt;
  for (int i = 0; i < count; ++i) {
    at = f.NextDataLineAt(at);
    if (at == kNoPlace || !StartsWithInteger(AfterFiller(f.LineAround(at)), false)) return false;
  }
  return true;
}

// What most likely caused a number error, as a hint at its line; an empty
// text when the error says everything itself.
Cause CauseOfBadNumber(const ResultsFile& f, std::string_view token, const std::string& why) {
  const ReaderTrace& trace = f.Trace();
  const std::size_t start = f.tournament.input.TokenStart();
  const int k = f.tournament.gameCount;
  const bool count = trace.item == Item::kCount;
  const std::size_t filler =
      count ? LinesOfLastGame(f).countFiller : (trace.resultAt.empty() ? kNoPlace : trace.resultAt.back());
  const char fillerByte = filler == kNoPlace ? ' ' : f.HeldByte(filler);
  const bool letterFirst = !token.empty() && std::isalpha(static_cast<unsigned char>(token[0]));
  const std::string_view line = f.LineAround(start);
  if (LooksLikeCsv(line)) {
    const std::string shape = AsDataLine(line, count);
    return {start, std::string("Die Zeile sieht nach der CSV-Datei einer Tabellenkalkulation aus "
                               "(Semikolon oder Komma als Trennzeichen); ") +
                       (shape.empty()
                            ? "die Zahlen und Namen stehen durch Leerzeichen getrennt"
                            : (count ? "die Zeile der Anzahl muss so aussehen: "
                                     : "eine Ergebniszeile muss so aussehen: ") +
                                  f.Quoted(shape)) +
                       ", jede Datenzeile mit einem Leerzeichen am Anfang. Die Datei als Text "
                       "speichern, nicht als CSV."};
  }
  if (filler != kNoPlace && !IsBlankOrTab(fillerByte) && fillerByte != '\r') {
    return {filler, "Der Zeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                        f.QuotedCharacter(filler) + " wurde als Füllzeichen überlesen."};
  }
  // A count that is too large because it is no count: the count or the
  // title line is missing, or the count line lost its blank.
  const Cause inCountLine = count ? Cause{} : CauseInCountLine(f, k);
  const Cause countTooLarge =
      !inCountLine.text.empty()
          ? inCountLine
          : Cause{LinesOfLastGame(f).countFiller,
                  "Die Partie hat laut dieser Zeile " + NumberText(f.tournament.games[k]->resultCount) +
                      " Ergebnisse; ist die Anzahl zu groß, werden die Zeilen der nächsten Partie "
                      "als Ergebnisse gelesen."};
  // A title that begins with digits (a date, a table) cannot be told by its
  // first character: the lines after it tell.
  if (!count && !letterFirst && trace.result >= 2 && NextGameBeginsAt(f, start)) {
    return countTooLarge;
  }
  if (count) {
    // A count one too small: the surplus result line became this game's
    // title, and this game's title stands where its count should.
    Cause tooSmall = CountTooSmallBefore(f, k);
    if (!tooSmall.text.empty()) {
      if (tooSmall.why.empty()) {
        tooSmall.text += " Deren Titelzeile steht dann, wo die Anzahl erwartet wird.";
      }
      return tooSmall;
    }
  }
  if (ClassifyNumberToken(token) == NumberForm::kDecimalFraction) return {};
  if (!count && letterFirst) {
    // The next game's title read as a result: its count line follows.
    if (trace.result >= 2 && StartsWithInteger(f.NextDataLine(start), true)) return countTooLarge;
    // Points behind the name; a line without any points needs no more words.
    if (f.RestOfLine(start + token.size()).find_first_of("0123456789") != std::string_view::npos) {
      return {start, "Eine Ergebniszeile beginnt nach dem Füllzeichen mit den Punkten; "
                     "der Name folgt dahinter."};
    }
    return {};
  }
  if (count && letterFirst) {
    // A note without "*" before a game: its title line stands where the
    // count is expected, and the game's count follows.
    const Cause note = NoteReadAsTitle(f, k, start);
    if (!note.text.empty()) return note;
    return {start, "Nach der Titelzeile erwartet das Programm eine Zeile mit der "
                   "Anzahl der Ergebnisse; fehlt sie, oder ist der Titel zweizeilig?"};
  }
  if (!count && why == kDigitsThenOther) {
    return {start, "Zwischen den Punkten und dem Namen fehlt ein Leerzeichen."};
  }
  return {};
}

// The error names the line that has to be changed, when its cause stands
// on another line; the hint there says why.
void ExplainNumberFormat(const ResultsFile& f) {
  const ReaderTrace& trace = f.Trace();
  const ResultsInput& input = f.tournament.input;
  const std::size_t start = input.TokenStart();
  const std::string_view token = f.Text().substr(start, input.Position() - start);
  const int k = f.tournament.gameCount;
  std::string expected;
  if (trace.item == Item::kCount) {
    expected = "die Anzahl der Ergebnisse der " + OfGame(f, k);
  } else {
    expected = "die Punkte des " + NumberText(trace.result) + ". Ergebnisses der " + OfGame(f, k);
  }
  const std::string why = WhyNoNumber(token, trace.item);
  const Cause cause = CauseOfBadNumber(f, token, why);
  std::string text =
      f.Quoted(token) + " ist keine gültige Zahl (" + why + "); erwartet: " + expected + ".";
  if (!cause.text.empty() && cause.offset != kNoPlace && f.LineOf(cause.offset) != f.LineOf(start)) {
    text += ChangeLine(f, cause);
  }
  f.out.Error(106, start, true, text);
  if (!cause.text.empty()) f.out.Hint(cause.offset, cause.text);
}

void ExplainRangeWhileReading(const ResultsFile& f, const RuntimeError& error) {
  const ReaderTrace& trace = f.Trace();
  const ResultsInput& input = f.tournament.input;
  if (error.site.unit == unit::kNameTable) {
    const std::size_t at = trace.resultAt.empty() ? kNoPlace : trace.resultAt.back();
    f.out.Error(201, at, false,
                f.tournament.playerCount >= kMaxPlayers
                    ? "Mehr als " + NumberText(kMaxPlayers) + " verschiedene Spielernamen: "
                      "hier stünde der " + NumberText(kMaxPlayers + 1) + ". (in der " +
                      OfGame(f, f.tournament.gameCount) + ")."
                    : "Der Speicher für Spielernamen (" + NumberText(kNamePoolSize) +
                          " Zeichen) ist voll (in der " + OfGame(f, f.tournament.gameCount) + ").");
    return;
  }
  if (error.site == reader_site::kAtGameIndex) {
    f.out.Error(201, input.Position() > 0 ? input.Position() - 1 : 0, false,
                "Mehr als " + NumberText(kMaxGames) + " Partien: hier beginnt die " +
                    NumberText(kMaxGames + 1) + ".");
  } else if (error.site == reader_site::kAtResultIndex) {
    // A count read from a result line or the next line is the cause.
    const Cause cause = CauseInCountLine(f, f.tournament.gameCount);
    f.out.Error(201, input.Position(), false,
                "Mehr als " + NumberText(kMaxResults) + " Ergebnisse in einer Partie: die " +
                    OfGame(f, f.tournament.gameCount) + " nennt " + NumberText(f.tournament.games[f.tournament.gameCount]->resultCount) +
                    "; hier stünde das " + NumberText(kMaxResults + 1) + "." + ChangeLine(f, cause));
    if (!cause.text.empty()) f.out.Hint(cause.offset, cause.text);
  } else if (error.site == reader_site::kAtCountRange) {
    const std::size_t start = input.TokenStart();
    const Cause cause = CauseInCountLine(f, f.tournament.gameCount);
    f.out.Error(201, start, true,
                "Die Anzahl " + f.Quoted(f.Text().substr(start, input.Position() - start)) +
                    " der " + OfGame(f, f.tournament.gameCount) + " liegt nicht zwischen -32768 und 32767." +
                    (cause.offset != kNoPlace && f.LineOf(cause.offset) != f.LineOf(start) ? ChangeLine(f, cause)
                                                                          : std::string()));
    if (!cause.text.empty()) f.out.Hint(cause.offset, cause.text);
  } else {
    f.out.Error(201, input.Position(), false, "Ein Wert liegt außerhalb seines Bereichs.");
  }
}

// The bound on what is read from a source of unknown size.
void ExplainReadBound(const ResultsFile& f) {
  const std::string bound =
      NumberText(static_cast<long long>(kMaxUnsizedInput >> 20)) + " MiB";
  f.out.Error(203, kNoPlace, false,
              TheFileSystem().ReadsRegularFile()
                  ? "Die Ergebnisdatei ist beim Lesen um mehr als " + bound +
                        " gewachsen; weiter liest das Programm über ihre Größe hinaus nicht."
                  : "Die Ergebnisdatei ist keine gewöhnliche Datei und liefert mehr als " +
                        bound + "; mehr liest das Programm aus einer solchen Quelle nicht.");
}

}  // namespace

void ExplainReadingError(const ResultsFile& f, const RuntimeError& error) {
  if (error.number == 106) {
    ExplainNumberFormat(f);
  } else if (error.number == 201) {
    ExplainRangeWhileReading(f, error);
  } else if (error.number == 203 && error.site == file_io_site::kAtReadBound) {
    ExplainReadBound(f);
  } else if (error.number == 203) {
    f.out.Error(203, f.tournament.input.Position(), false,
                "Kein Speicher mehr frei beim Lesen der Ergebnisdatei.");
  } else {
    f.out.Error(error.number, kNoPlace, false,
                "Die Ergebnisdatei kann nicht gelesen werden. " +
                    ReasonOfFileError(error.number));
  }
}
