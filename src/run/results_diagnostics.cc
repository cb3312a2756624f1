#include "run/results_diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/text_file.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "rating/reference_values.h"

namespace {

using Phase = ReaderTrace::Phase;
using Item = ReaderTrace::Item;

constexpr std::size_t kNoPlace = Diagnostics::kNoPlace;
constexpr std::size_t kMaxGamesNamed = 5;
constexpr std::size_t kMaxCandidates = 5;

Diagnostics& Out() { return TheDiagnostics(); }

std::string_view ResultsText() { return TheResultsInput().Text(); }

// Gives the diagnostics the results file's name and held text, once.
void HandOverResultsFile() {
  if (Out().ResultsFile().empty()) Out().SetResultsFile(JoinFileName(baseName, ".DAT"));
  if (Out().ResultsText().empty() && !ResultsText().empty()) Out().KeepResultsText(ResultsText());
}

std::size_t LineOf(std::size_t offset) {
  HandOverResultsFile();
  return Out().PlaceOf(offset).line;
}

std::string Number(long long value) { return std::to_string(value); }

bool IsBlankOrTab(char byte) { return byte == ' ' || byte == '\t'; }

char HeldByte(std::size_t offset) {
  return offset < ResultsText().size() ? ResultsText()[offset] : '\0';
}

// The character at an offset of the held text in quotation marks; in a
// UTF-8 text the whole character, and beyond ASCII its code point beside
// it, since it may look like another or show as nothing.
std::string QuotedCharacter(std::size_t offset) {
  const char byte = HeldByte(offset);
  uint32_t codePoint = 0;
  const std::size_t length = resultsEncoding == TextEncoding::kUtf8 && offset < ResultsText().size()
                                 ? Utf8Sequence(ResultsText(), offset, codePoint)
                                 : 0;
  if (length <= 1) return Quoted(std::string_view(&byte, 1));
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(codePoint));
  return Quoted(ResultsText().substr(offset, length)) + code;
}

// --- The held text ----------------------------------------------------

// A text without the blanks and tabs before and after it.
std::string_view WithoutOuterBlanks(std::string_view name) {
  while (!name.empty() && IsBlankOrTab(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlankOrTab(name.back())) name.remove_suffix(1);
  return name;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }


// A data line without its filler.
std::string_view AfterFiller(std::string_view line) {
  return line.empty() ? line : line.substr(1);
}

// The bytes from the offset to its line end.
std::string_view RestOfLine(std::size_t offset) {
  const std::string_view held = ResultsText();
  if (offset >= held.size()) return {};
  std::size_t end = offset;
  while (end < held.size() && held[end] != '\r' && held[end] != kEndOfData) ++end;
  return held.substr(offset, end - offset);
}

// The bytes of the line that holds the offset, from its first byte to its
// line end.
std::string_view LineAround(std::size_t offset) {
  const std::string_view held = ResultsText();
  if (offset >= held.size()) return {};
  std::size_t start = offset;
  while (start > 0 && held[start - 1] != '\r' && held[start - 1] != '\n') --start;
  return RestOfLine(start);
}

// The data line after the one that holds the offset, comment lines skipped,
// without its filler; empty at the end of the file.
std::string_view NextDataLine(std::size_t offset) {
  const std::string_view held = ResultsText();
  std::size_t at = held.find('\r', offset);
  while (at != std::string_view::npos) {
    ++at;
    if (at < held.size() && held[at] == '\n') ++at;
    if (at >= held.size() || held[at] == kEndOfData) return {};
    if (held[at] != '*') return AfterFiller(LineAround(at));
    at = held.find('\r', at);
  }
  return {};
}

// A valid integer token at the front, after blanks and tabs, followed by
// nothing (`alone`) or by a blank or tab and more.
bool StartsWithInteger(std::string_view text, bool alone) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == digits) return false;
  std::string_view rest = text.substr(at);
  if (alone) return WithoutOuterBlanks(rest).empty();
  return !rest.empty() && IsBlankOrTab(rest.front()) && !WithoutOuterBlanks(rest).empty();
}

static_assert(ReaderTrace::kNotRead == kNoPlace, "what the reader did not read has no place");

// Where game k's lines were found; all kNotRead for a game not begun.
ReaderTrace::GameLines LinesOfGame(int k) {
  const ReaderTrace& trace = TheReaderTrace();
  return k >= 1 && static_cast<std::size_t>(k) <= trace.gameLines.size()
             ? trace.gameLines[k - 1]
             : ReaderTrace::GameLines{};
}

// The lines of the game being read.
ReaderTrace::GameLines LinesOfLastGame() {
  const ReaderTrace& trace = TheReaderTrace();
  return trace.gameLines.empty() ? ReaderTrace::GameLines{} : trace.gameLines.back();
}

// The filler offset of game k's title line, or kNoPlace.
std::size_t TitleAt(int k) { return LinesOfGame(k).titleFiller; }

// "Partie 3 „Titel“ (Zeile 7)", the game named by its number, title and
// line.
std::string OfGame(int k) {
  std::string text = "Partie " + Number(k);
  if (k >= 1 && k <= gameCount && games[k] != nullptr) {
    text += " " + Quoted(games[k]->title.view());
  }
  const std::size_t at = TitleAt(k);
  if (at != kNoPlace) text += " (Zeile " + Number(static_cast<long long>(LineOf(at))) + ")";
  return text;
}

// A likely cause, as a hint at its line; no text when none is known.
struct Cause {
  std::size_t offset = kNoPlace;
  std::string text;
};

// A count one too small: the surplus result line of game k - 1 became game
// k's title. Known when that title looks like a result line.
Cause CountTooSmallBefore(int k) {
  const std::size_t title = TitleAt(k);
  if (k < 2 || k > gameCount || title == kNoPlace ||
      !StartsWithInteger(AfterFiller(LineAround(title)), false)) {
    return {};
  }
  return {LinesOfGame(k - 1).countFiller,
          "Die " + OfGame(k - 1) + " hat laut dieser Zeile " + Number(games[k - 1]->resultCount) +
              " Ergebnisse; ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile " +
              Number(static_cast<long long>(LineOf(title))) +
              ") als Titel der nächsten Partie gelesen."};
}

// The lines where game k's title or count looks like the cause of a fault.
void HintAtGameLines(int k) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace) {
    const char filler = HeldByte(title);
    if (filler == '\r') {
      Out().Hint(title, "Eine Leerzeile wurde als Titelzeile dieser Partie gelesen; "
                        "zwischen Partien und nach der letzten Partie sind nur "
                        "Kommentarzeilen (mit \"*\" am Anfang) erlaubt.");
    } else if (!IsBlankOrTab(filler)) {
      Out().Hint(title, "Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                            QuotedCharacter(title) +
                            " wurde als Füllzeichen überlesen.");
    }
    const std::size_t token = LinesOfGame(k).countToken;
    if (k == gameCount && k >= 2 && games[k]->resultCount <= 0 && token != kNoPlace &&
        token >= ResultsText().size()) {
      Out().Hint(title, "Nach der letzten Partie steht noch eine Zeile, die kein "
                        "Kommentar ist; sie beginnt eine weitere Partie ohne Ergebnisse.");
    }
  }
  const Cause tooSmall = CountTooSmallBefore(k);
  if (!tooSmall.text.empty()) Out().Hint(tooSmall.offset, tooSmall.text);
  if (k == gameCount && trace.resultsPastEnd > 0) {
    Out().Hint(title, "Die Datei endet vor dem letzten der " + Number(games[k]->resultCount) +
                          " Ergebnisse dieser Partie; " + Number(static_cast<long long>(trace.resultsPastEnd)) +
                          " fehlende zählen als 0 Punkte ohne Namen.");
  }
  const ReaderTrace::GameLines lines = LinesOfGame(k);
  if (lines.countFiller != kNoPlace) {
    const std::size_t filler = lines.countFiller;
    const std::size_t token = lines.countToken;
    if (token < ResultsText().size() && LineOf(token) != LineOf(filler)) {
      Out().Hint(token, "Die Anzahl der Ergebnisse wurde erst in dieser Zeile gefunden: "
                        "die Zahlzeile in Zeile " +
                            Number(static_cast<long long>(LineOf(filler))) +
                            " ist leer oder ihr fehlt das Leerzeichen am Anfang, so dass "
                            "ihre Ziffer als Füllzeichen überlesen wurde.");
    }
  }
}

// True when game k's title or count line looks like a typing mistake.
bool LooksWrong(int k) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace && !IsBlankOrTab(HeldByte(title))) return true;
  const ReaderTrace::GameLines lines = LinesOfGame(k);
  if (lines.countFiller == kNoPlace) return false;
  const std::size_t token = lines.countToken;
  return token >= ResultsText().size() || LineOf(token) != LineOf(lines.countFiller) ||
         (k == gameCount && trace.resultsPastEnd > 0);
}

// The line of game k that most likely has to be changed when it looks
// wrong: its title line when that lost its blank, else its count line.
std::size_t LineToChange(int k) {
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace && !IsBlankOrTab(HeldByte(title))) return title;
  return LinesOfGame(k).countFiller;
}

// The sentence that ends an error whose cause stands on another line.
std::string ChangeLine(std::size_t offset) {
  if (offset == kNoPlace) return {};
  return " Zu ändern ist wahrscheinlich Zeile " + Number(static_cast<long long>(LineOf(offset))) + ".";
}

// The first game that looks wrong; 0 when none does.
int FirstSuspectGame() {
  for (int k = 1; k <= gameCount; ++k) {
    if (LooksWrong(k)) return k;
  }
  return 0;
}

// The hints for the first games that look wrong, when no game is known to
// be the cause.
void HintAtSuspectGames() {
  std::size_t named = 0;
  for (int k = 1; k <= gameCount && named < kMaxGamesNamed; ++k) {
    if (!LooksWrong(k)) continue;
    ++named;
    HintAtGameLines(k);
  }
}

// Points times position weight, as the reference value forms it, without
// its 32-bit bound.
long long WeightedPointsOf(const GameRecord& game, int16_t i) {
  return static_cast<long long>(game.results[i]->points) * PositionWeight(game.resultCount, i);
}

long long WeightedPointsOf(const GameRecord& game) {
  long long sum = 0;
  for (int16_t i = 1; i <= game.resultCount; ++i) sum += WeightedPointsOf(game, i);
  return sum;
}

// A letter in lower case: ASCII, and the umlauts of code page 437.
char FoldedCase(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 32);
  if (byte < 0x80) return c;
  switch (byte) {
    case 0x8E: return '\x84';  // Ä
    case 0x99: return '\x94';  // Ö
    case 0x9A: return '\x81';  // Ü
    default: return c;
  }
}

// --- Opening -----------------------------------------------------------

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWithDat(std::string_view name) {
  return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".dat";
}

// Why a name cannot be reached when a step on the way is a file and no
// directory, or symbolic links lead round in a loop; "" otherwise.
std::string PathFaultReason(const std::string& name) {
  const PathFault fault = FindPathFault(name);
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

// Another run of the program holds the results file's lock.
void ExplainLockedResultsFile() {
  const std::string name = baseName + ".DAT";
  Out().SetResultsFile(name);
  Out().ErrorOfFile(5, name,
                    "Die Ergebnisdatei " + QuotedName(FullFileName(name)) +
                        " kann nicht geöffnet werden. Ein anderer Lauf des Programms "
                        "arbeitet gerade mit dieser Datei; dieser Lauf ändert keinen "
                        "Bericht.");
}

// What the permissions deny, when they are why the results file cannot be
// opened; "" when they are not.
std::string ReadProtection(const std::string& name) {
  switch (ProtectionOf(name, false)) {
    case Protection::kDirectory:
      return "Das Verzeichnis " + QuotedName(FullFileName(DirectoryOf(name))) +
             " darf nicht durchsucht werden (keine Zugriffsrechte).";
    case Protection::kFile:
      return "Die Datei ist lesegeschützt (keine Leserechte).";
    case Protection::kUnknown: break;
  }
  return {};
}

// A blank or tab before or after the typed name, which belongs to the name:
// said, with the file that exists without it. True when that file exists.
bool HintAtOuterBlanks(const std::string& name) {
  const std::string_view bare = WithoutOuterBlanks(baseName);
  if (bare.size() == baseName.size() || bare.empty()) return false;
  const bool before = IsBlankOrTab(baseName.front());
  const bool after = IsBlankOrTab(baseName.back());
  std::string text = std::string("Der Basisname ") +
                     (before && after ? "beginnt und endet" : before ? "beginnt" : "endet") +
                     " mit einem Leerzeichen, das zum Namen gehört";
  const std::string bareFile = std::string(bare) + ".DAT";
  const bool exists = NameExists(bareFile);
  text += exists ? "; ohne es gibt es die Datei " + QuotedName(bareFile) + "." : ".";
  Out().HintOfFile(name, text);
  return exists;
}

void ExplainOpen(int number) {
  // Joined without the check of JoinFileName, which raised this error when
  // the name does not fit.
  const std::string name = baseName + ".DAT";
  Out().SetResultsFile(name);
  if (name.size() > kMaxFileName) {
    Out().ErrorOfFile(number, name,
                      "Der Basisname ist " + Number(static_cast<long long>(baseName.size())) +
                          " Bytes lang; mit \".DAT\" wäre der Dateiname länger als " +
                          Number(static_cast<long long>(kMaxFileName)) +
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
      for (std::string up = DirectoryOf(missing); up != "." && up != missing && !NameExists(up);
           up = DirectoryOf(missing)) {
        missing = up;
      }
      reason = "Das Verzeichnis " + QuotedName(missing) + " gibt es nicht.";
      break;
    }
    case 4: reason = "Es sind zu viele Dateien geöffnet."; break;
    case 5:
      reason = IsDirectoryName(name) ? "Das ist ein Verzeichnis, keine Datei." : ReadProtection(name);
      if (reason.empty()) reason = "Der Zugriff auf die Datei wurde verweigert.";
      break;
    default: reason = "Die Datei kann nicht geöffnet werden."; break;
  }
  // The name as the system takes it, from the root: where the file was
  // looked for.
  // Enter alone: the name tried is the extension.
  const std::string nothingTyped =
      baseName.empty() ? "Es wurde kein Basisname eingegeben, also wurde \".DAT\" versucht. " : "";
  Out().ErrorOfFile(number, name,
                    nothingTyped + "Die Ergebnisdatei " + QuotedName(FullFileName(name)) +
                        " kann nicht geöffnet werden. " + reason);
  if (EndsWithDat(baseName)) {
    Out().HintOfFile(name, "Der Basisname wird ohne \".DAT\" eingegeben, also " +
                               QuotedName(baseName.substr(0, baseName.size() - 4)) + ".");
  }
  if (number != 2 || HintAtOuterBlanks(name)) return;

  // The .DAT files beside it whose name differs only in letter case or
  // extension, or else the first few .DAT files there.
  const std::string::size_type slash = baseName.find_last_of('/');
  const std::string wanted = Lower(slash == std::string::npos ? baseName : baseName.substr(slash + 1));
  std::vector<std::string> similar;
  std::vector<std::string> others;
  for (const std::string& entry : DirectoryEntries(DirectoryOf(name))) {
    if (!EndsWithDat(entry)) continue;
    const std::string stem = Lower(entry.substr(0, entry.size() - 4));
    // The typed name without its own extension (".dat", ".txt"), if any.
    const std::string::size_type dot = wanted.find_last_of('.');
    const bool alike = stem == wanted || Lower(entry) == wanted ||
                       (dot != std::string::npos && dot > 0 && stem == wanted.substr(0, dot));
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
    text += " und " + Number(static_cast<long long>(listed.size() - kMaxCandidates)) + " weitere";
  }
  text += alike ? " (Groß- und Kleinschreibung zählen)." : ".";
  Out().HintOfFile(name, text);
}

// --- While reading -----------------------------------------------------

constexpr std::string_view kDigitsThenOther = "auf die Ziffern folgen direkt andere Zeichen";

// Digits with a decimal comma or point ("12,5", "-0.5", ",5").
bool IsDecimalFraction(std::string_view token) {
  std::size_t at = 0;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) ++at;
  const std::size_t before = at;
  while (at < token.size() && IsDigit(token[at])) ++at;
  if (at == token.size() || (token[at] != ',' && token[at] != '.')) return false;
  const std::size_t mark = at++;
  while (at < token.size() && IsDigit(token[at])) ++at;
  return at == token.size() && (mark > before || at > mark + 1);
}

// Why a token is no number, in words.
std::string WhyNoNumber(std::string_view token, Item item) {
  if (IsDecimalFraction(token)) {
    return item == Item::kCount
               ? "die Anzahl ist eine ganze Zahl, ohne Komma oder Dezimalpunkt"
               : "Punkte sind ganze Zahlen, ohne Komma oder Dezimalpunkt";
  }
  std::size_t at = 0;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) ++at;
  const bool hex = at < token.size() && token[at] == '$';
  if (hex) ++at;
  if (at == token.size()) return "ein Vorzeichen oder \"$\" allein ist keine Zahl";
  const std::size_t digits = at;
  while (at < token.size() &&
         (hex ? std::isxdigit(static_cast<unsigned char>(token[at])) != 0 : IsDigit(token[at]))) {
    ++at;
  }
  if (at == token.size()) return "die Zahl liegt außerhalb des 32-Bit-Bereichs";
  if (at > digits) return std::string(kDigitsThenOther);
  return "es ist keine Zahl";
}

// What most likely caused a number error, as a hint at its line; an empty
// text when the error says everything itself.

Cause CauseOfBadNumber(std::string_view token, const std::string& why) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t start = TheResultsInput().TokenStart();
  const int k = gameCount;
  const bool count = trace.item == Item::kCount;
  const std::size_t filler =
      count ? LinesOfLastGame().countFiller : (trace.resultAt.empty() ? kNoPlace : trace.resultAt.back());
  const char fillerByte = filler == kNoPlace ? ' ' : HeldByte(filler);
  const bool letterFirst = !token.empty() && std::isalpha(static_cast<unsigned char>(token[0]));
  if (filler != kNoPlace && !IsBlankOrTab(fillerByte) && fillerByte != '\r') {
    return {filler, "Der Zeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                        QuotedCharacter(filler) + " wurde als Füllzeichen überlesen."};
  }
  if (IsDecimalFraction(token)) return {};
  if (!count && letterFirst) {
    // The next game's title read as a result: its count line follows.
    if (trace.result >= 2 && StartsWithInteger(NextDataLine(start), true)) {
      return {LinesOfLastGame().countFiller,
              "Die Partie hat laut dieser Zeile " + Number(games[k]->resultCount) +
                  " Ergebnisse; ist die Anzahl zu groß, werden die Zeilen der "
                  "nächsten Partie als Ergebnisse gelesen."};
    }
    // Points behind the name; a line without any points needs no more words.
    if (RestOfLine(start + token.size()).find_first_of("0123456789") != std::string_view::npos) {
      return {start, "Eine Ergebniszeile beginnt nach dem Füllzeichen mit den Punkten; "
                     "der Name folgt dahinter."};
    }
    return {};
  }
  if (count && letterFirst) {
    // A count one too small: the surplus result line became this game's
    // title, and this game's title stands where its count should.
    Cause tooSmall = CountTooSmallBefore(k);
    if (!tooSmall.text.empty()) {
      tooSmall.text += " Deren Titelzeile steht dann, wo die Anzahl erwartet wird.";
      return tooSmall;
    }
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
void ExplainNumberFormat() {
  const ReaderTrace& trace = TheReaderTrace();
  const ResultsInput& input = TheResultsInput();
  const std::size_t start = input.TokenStart();
  const std::string_view token = ResultsText().substr(start, input.Position() - start);
  const int k = gameCount;
  std::string expected;
  if (trace.item == Item::kCount) {
    expected = "die Anzahl der Ergebnisse der " + OfGame(k);
  } else {
    expected = "die Punkte des " + Number(trace.result) + ". Ergebnisses der " + OfGame(k);
  }
  const std::string why = WhyNoNumber(token, trace.item);
  const Cause cause = CauseOfBadNumber(token, why);
  std::string text =
      Quoted(token) + " ist keine gültige Zahl (" + why + "); erwartet: " + expected + ".";
  if (!cause.text.empty() && cause.offset != kNoPlace && LineOf(cause.offset) != LineOf(start)) {
    text += ChangeLine(cause.offset);
  }
  Out().Error(106, start, true, text);
  if (!cause.text.empty()) Out().Hint(cause.offset, cause.text);
}

void ExplainRangeWhileReading(const RuntimeError& error) {
  const ReaderTrace& trace = TheReaderTrace();
  const ResultsInput& input = TheResultsInput();
  if (error.site.unit == unit::kNameTable) {
    const std::size_t at = trace.resultAt.empty() ? kNoPlace : trace.resultAt.back();
    Out().Error(201, at, false,
                playerCount >= kMaxPlayers
                    ? "Mehr als " + Number(kMaxPlayers) + " verschiedene Spielernamen: "
                      "hier stünde der " + Number(kMaxPlayers + 1) + ". (in der " + OfGame(gameCount) + ")."
                    : "Der Speicher für Spielernamen (" + Number(kNamePoolSize) +
                          " Zeichen) ist voll (in der " + OfGame(gameCount) + ").");
    return;
  }
  if (error.site == reader_site::kAtGameIndex) {
    Out().Error(201, input.Position() > 0 ? input.Position() - 1 : 0, false,
                "Mehr als " + Number(kMaxGames) + " Partien: hier beginnt die " +
                    Number(kMaxGames + 1) + ".");
  } else if (error.site == reader_site::kAtResultIndex) {
    Out().Error(201, input.Position(), false,
                "Mehr als " + Number(kMaxResults) + " Ergebnisse in einer Partie: die " +
                    OfGame(gameCount) + " nennt " + Number(games[gameCount]->resultCount) +
                    "; hier stünde das " + Number(kMaxResults + 1) + ".");
  } else if (error.site == reader_site::kAtCountRange) {
    const std::size_t start = input.TokenStart();
    Out().Error(201, start, true,
                "Die Anzahl " + Quoted(ResultsText().substr(start, input.Position() - start)) +
                    " der " + OfGame(gameCount) + " liegt nicht zwischen -32768 und 32767.");
  } else {
    Out().Error(201, input.Position(), false, "Ein Wert liegt außerhalb seines Bereichs.");
  }
}

// --- The computation ---------------------------------------------------

// The first game without results, with one result, or with the weighted
// points 0: in the order in which the computation meets them.
void ExplainDivision(const RuntimeError& error) {
  for (int k = 1; k <= gameCount; ++k) {
    if (games[k]->resultCount <= 0) {
      Out().Error(error.number, TitleAt(k), false,
                  "Der Referenzwert der " + OfGame(k) + " ist 0/0: die Partie hat keine "
                  "Ergebnisse (Anzahl " + Number(games[k]->resultCount) + ").");
      HintAtGameLines(k);
      return;
    }
  }
  for (int k = 1; k <= gameCount; ++k) {
    if (WeightedPointsOf(*games[k]) == 0) {
      Out().Error(error.number, TitleAt(k), false,
                  "Der Referenzwert der " + OfGame(k) + " ist 0: alle Punkte sind 0, oder "
                  "positive und negative Punkte heben sich auf.");
      HintAtGameLines(k);
      return;
    }
  }
  for (int k = 1; k <= gameCount; ++k) {
    if (games[k]->resultCount == 1) {
      Out().Error(error.number, TitleAt(k), false,
                  "Die " + OfGame(k) + " hat nur ein Ergebnis (Anzahl 1 in Zeile " +
                      Number(static_cast<long long>(LineOf(LinesOfGame(k).countFiller))) +
                      "); jede Partie braucht mindestens zwei.");
      Out().Hint(TitleAt(k), "Eine zu kleine Anzahl macht die übrigen Ergebniszeilen "
                             "zur Titel- und Zahlzeile der nächsten Partie.");
      HintAtGameLines(k);
      return;
    }
  }
  const int suspect = FirstSuspectGame();
  Out().Error(error.number, kNoPlace, false,
              (error.number == 200
                   ? "Division durch 0: die gewichtete Summe der Spielstärken einer Partie "
                     "ist 0 (negative Punkte können Stärken aufheben)."
                   : "Ungültige Gleitkommaoperation in der Berechnung.") +
                  (suspect > 0 ? ChangeLine(LineToChange(suspect)) : std::string()));
  HintAtSuspectGames();
}

void ExplainNonConvergence() {
  Out().Error(215, kNoPlace, false,
              "Die Iteration hat nach 32767 Durchgängen keinen Fixpunkt erreicht.");
  std::size_t named = 0;
  std::size_t more = 0;
  for (int k = 1; k <= gameCount; ++k) {
    const GameRecord& game = *games[k];
    bool negative = false;
    for (int i = 1; i <= game.resultCount; ++i) negative |= game.results[i]->points < 0;
    const bool unequalPair =
        game.resultCount == 2 && game.results[1]->points != game.results[2]->points;
    if (!negative && !unequalPair) continue;
    if (named == kMaxGamesNamed) {
      ++more;
      continue;
    }
    ++named;
    Out().Hint(TitleAt(k), "Wahrscheinlich beteiligt: " + OfGame(k) +
                               (negative ? " mit negativen Punkten."
                                         : ", zwei Spieler mit ungleichen Punkten."));
  }
  if (more > 0) {
    Out().Hint(kNoPlace, "und " + Number(static_cast<long long>(more)) +
                             " weitere solche Partien.");
  }
}

void ExplainOverflow(const RuntimeError& error) {
  const ReaderTrace& trace = TheReaderTrace();
  if (error.site.unit == unit::kRunSequence) {
    ExplainNonConvergence();
    return;
  }
  if (error.site.unit == unit::kReferenceValues) {
    for (int k = 1; k <= gameCount; ++k) {
      const GameRecord& game = *games[k];
      for (int16_t i = 1; i <= game.resultCount; ++i) {
        const long long product = WeightedPointsOf(game, i);
        if (product >= INT32_MIN && product <= INT32_MAX) continue;
        const std::size_t index = LinesOfGame(k).firstResult + static_cast<std::size_t>(i) - 1;
        Out().Error(215, index < trace.resultAt.size() ? trace.resultAt[index] : kNoPlace, false,
                    "Die Punkte " + Number(game.results[i]->points) + " mal das Gewicht " +
                        Number(PositionWeight(game.resultCount, i)) + " ihrer Stelle in der " +
                        OfGame(k) + " überschreiten 32 Bit.");
        return;
      }
    }
  }
  // Results per player, and in all.
  std::vector<long long> perPlayer(static_cast<std::size_t>(playerCount) + 1, 0);
  long long total = 0;
  for (int k = 1; k <= gameCount; ++k) {
    for (int i = 1; i <= games[k]->resultCount; ++i) {
      ++perPlayer[static_cast<std::size_t>(games[k]->results[i]->playerId)];
      ++total;
    }
  }
  for (int n = 1; n <= playerCount; ++n) {
    if (perPlayer[static_cast<std::size_t>(n)] <= INT16_MAX) continue;
    Out().Error(215, static_cast<std::size_t>(n) <= trace.nameFirstAt.size()
                         ? trace.nameFirstAt[n - 1] : kNoPlace, false,
                "Der Spieler " + Quoted(nameTable.GetName(n)) + " hat " +
                    Number(perPlayer[static_cast<std::size_t>(n)]) +
                    " Ergebnisse, mehr als 32767.");
    return;
  }
  if (total > INT16_MAX) {
    Out().Error(215, kNoPlace, false,
                "Alle Partien zusammen haben " + Number(total) +
                    " Ergebnisse, mehr als 32767.");
    return;
  }
  Out().Error(215, kNoPlace, false, "Ein ganzzahliger Wert ist übergelaufen.");
}

// --- Writing the reports -----------------------------------------------

// A report that the file system refused to create for what it is: the
// results file under another name, or a terminal; "" for any other error.
std::string RefusedReportReason(const RuntimeError& error) {
  if (error.site == file_io_site::kAtCreateResultsFile) {
    return "Sie ist die Ergebnisdatei unter einem anderen Namen (ein Link auf "
           "sie); die Ergebnisdatei wird nie überschrieben.";
  }
  if (error.site == file_io_site::kAtCreateTerminal) {
    return "Sie ist ein Terminal; ein Bericht wird nicht auf ein Terminal geschrieben.";
  }
  return {};
}

// The bound on what is read from a source of unknown size.
void ExplainReadBound() {
  const std::string bound =
      Number(static_cast<long long>(kMaxUnsizedInput >> 20)) + " MiB";
  Out().Error(203, kNoPlace, false,
              TheFileSystem().ReadsRegularFile()
                  ? "Die Ergebnisdatei ist beim Lesen um mehr als " + bound +
                        " gewachsen; weiter liest das Programm über ihre Größe hinaus nicht."
                  : "Die Ergebnisdatei ist keine gewöhnliche Datei und liefert mehr als " +
                        bound + "; mehr liest das Programm aus einer solchen Quelle nicht.");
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

// What the permissions deny, when they are why a report cannot be
// created; "" when they are not.
std::string WriteProtection(const std::string& name) {
  switch (ProtectionOf(name, true)) {
    case Protection::kDirectory:
      return "Das Verzeichnis " + QuotedName(FullFileName(DirectoryOf(name))) +
             " ist schreibgeschützt; darin kann keine Datei angelegt werden.";
    case Protection::kFile:
      return "Die Datei " + QuotedName(FullFileName(name)) + " ist schreibgeschützt.";
    case Protection::kUnknown: break;
  }
  return {};
}

void ExplainReportFault(const RuntimeError& error, const std::string& name) {
  const int number = error.number;
  std::string reason = RefusedReportReason(error);
  if (reason.empty() && number == 3) reason = PathFaultReason(name);
  if (reason.empty() && number == 5) {
    reason = IsDirectoryName(name) ? "Das ist ein Verzeichnis." : WriteProtection(name);
  }
  if (reason.empty()) reason = ReasonOfFileError(number);
  Out().ErrorOfFile(number, name,
                    "Die Datei kann nicht " + std::string(number <= 5 ? "angelegt" : "geschrieben") +
                        " werden. " + reason);
}

}  // namespace

void ExplainRuntimeError(const RuntimeError& error) {
  Diagnostics& out = Out();
  if (out.HasError()) return;
  const ReaderTrace& trace = TheReaderTrace();
  if (trace.phase == Phase::kBeforeOpen) {
    // The only errors before the results file is named: a piped line that
    // is too long to be a base name, and memory that ran out.
    if (error.number == 203) {
      out.ErrorOfFile(203, "quiralen", "Kein Speicher mehr frei.");
    } else if (error.number == 201) {
      out.ErrorOfFile(201, "quiralen",
                      "Die Zeile der Standardeingabe ist länger als " +
                          Number(static_cast<long long>(kMaxFileName)) +
                          " Bytes und kann kein Basisname sein; es wird keine Datei geöffnet.");
    }
    return;
  }
  if (trace.phase == Phase::kOpening) {
    if (error.site == file_io_site::kAtLocked) {
      ExplainLockedResultsFile();
    } else if (error.number == 203) {
      out.SetResultsFile(baseName + ".DAT");
      out.ErrorOfFile(203, baseName + ".DAT",
                      "Kein Speicher mehr frei beim Öffnen der Ergebnisdatei.");
    } else {
      ExplainOpen(error.number);
    }
    return;
  }
  HandOverResultsFile();
  if (trace.phase == Phase::kReading) {
    if (error.number == 106) {
      ExplainNumberFormat();
    } else if (error.number == 201) {
      ExplainRangeWhileReading(error);
    } else if (error.number == 203 && error.site == file_io_site::kAtReadBound) {
      ExplainReadBound();
    } else if (error.number == 203) {
      out.Error(203, TheResultsInput().Position(), false,
                "Kein Speicher mehr frei beim Lesen der Ergebnisdatei.");
    } else {
      out.Error(error.number, kNoPlace, false,
                "Die Ergebnisdatei kann nicht gelesen werden. " +
                    ReasonOfFileError(error.number));
    }
    return;
  }
  const bool fileError = error.number == 3 || error.number == 4 || error.number == 5 ||
                         error.number == 101 || (error.number >= 150 && error.number <= 162);
  if (fileError && !reportFile.Name().empty()) {
    ExplainReportFault(error, reportFile.Name());
    return;
  }
  switch (error.number) {
    case 200:
    case 207: ExplainDivision(error); return;
    case 215: ExplainOverflow(error); return;
    case 205:
      out.Error(205, kNoPlace, false, "Ein Gleitkommawert der Berechnung ist übergelaufen.");
      return;
    case 203: out.Error(203, kNoPlace, false, "Kein Speicher mehr frei."); return;
    default:
      out.Error(error.number, kNoPlace, false, "Die Berechnung wurde abgebrochen.");
      return;
  }
}

// --- Warnings after a complete run -------------------------------------

namespace {

// Every warning waits for the held text, whose lines it counts.
void Warn(std::size_t offset, std::string text) {
  HandOverResultsFile();
  Out().Warning(offset, std::move(text));
}

std::size_t ResultEntry(int k, int i) {
  return LinesOfGame(k).firstResult + static_cast<std::size_t>(i) - 1;
}

// The filler of game k's result i; kNoPlace when unknown.
std::size_t ResultLineAt(int k, int i) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t entry = ResultEntry(k, i);
  return entry < trace.resultAt.size() ? trace.resultAt[entry] : kNoPlace;
}

// True for the results that the file's end left empty: the last ones of
// the last game.
bool PastEnd(int k, int i) {
  const std::size_t pastEnd = TheReaderTrace().resultsPastEnd;
  return k == gameCount && static_cast<std::size_t>(games[k]->resultCount - i) < pastEnd;
}

bool IsNameless(std::string_view name) { return WithoutOuterBlanks(name).empty(); }

std::string LineNumber(std::size_t offset) {
  return Number(static_cast<long long>(LineOf(offset)));
}

// A text of the file shown with at most 60 characters.
std::string QuotedShort(std::string_view text) {
  constexpr std::size_t kShown = 60;
  // Cut by characters: a cut inside a UTF-8 character would show its bytes.
  const std::string_view shown = HeldPrefix(text, kShown);
  return shown.size() == text.size() ? Quoted(text) : Quoted(shown) + "…";
}

void WarnAboutNoGame() {
  if (gameCount > 0) return;
  Warn(kNoPlace, "Die Ergebnisdatei enthält keine Partie (sie ist leer oder hat nur "
                 "Kommentarzeilen); die Auswertungen bleiben ohne Spieler.");
}

void WarnAboutMissingResults() {
  const std::size_t missing = TheReaderTrace().resultsPastEnd;
  if (missing == 0 || gameCount == 0) return;
  const GameRecord& game = *games[gameCount];
  const long long found = game.resultCount - static_cast<long long>(missing);
  Warn(LinesOfGame(gameCount).countFiller,
       "Die " + OfGame(gameCount) + " hat laut dieser Zeile " + Number(game.resultCount) +
           " Ergebnisse, die Datei enthält aber nur " + Number(found) + "; " +
           (missing == 1 ? "das fehlende zählt"
                         : "die " + Number(static_cast<long long>(missing)) + " fehlenden zählen") +
           " als Spieler ohne Namen mit 0 Punkten.");
}

void WarnAboutNamelessResults() {
  for (int k = 1; k <= gameCount; ++k) {
    const GameRecord& game = *games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const std::string_view name = nameTable.GetName(game.results[i]->playerId);
      if (PastEnd(k, i) || !IsNameless(name)) continue;
      Warn(ResultLineAt(k, i),
           name.empty() ? "Das Ergebnis hat keinen Namen; alle Ergebnisse ohne Namen zählen für "
                          "denselben Spieler."
                        : "Das Ergebnis hat keinen Namen, nur Leerzeichen oder Tabulatoren.");
    }
  }
}

// The same name twice in one game: the later lines, each with the first.
void WarnAboutRepeatedNames() {
  // Per player: the last game it was met in and its first line there.
  std::vector<int16_t> gameOf(static_cast<std::size_t>(playerCount) + 1, 0);
  std::vector<std::size_t> firstAt(static_cast<std::size_t>(playerCount) + 1, kNoPlace);
  for (int k = 1; k <= gameCount; ++k) {
    const GameRecord& game = *games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const int16_t n = game.results[i]->playerId;
      const std::size_t at = ResultLineAt(k, i);
      const std::size_t slot = static_cast<std::size_t>(n);
      if (gameOf[slot] != k) {
        gameOf[slot] = static_cast<int16_t>(k);
        firstAt[slot] = at;
        continue;
      }
      const std::string_view name = nameTable.GetName(n);
      if (PastEnd(k, i) || IsNameless(name)) continue;
      Warn(at, "Der Name " + Quoted(name) + " steht in der " + OfGame(k) + " schon in Zeile " +
                   LineNumber(firstAt[slot]) + "; beide Ergebnisse zählen für denselben Spieler.");
    }
  }
}

// Where names and titles are cut, in characters of the held text.
constexpr std::size_t kLimit = static_cast<std::size_t>(kMaxTextLength);

// The whole text written for a cut name or title: up to its line end.
std::string_view WrittenText(std::size_t start) { return RestOfLine(start); }

void WarnAboutCutTitles() {
  for (std::size_t start : TheReaderTrace().cutTitles) {
    const std::string_view written = WrittenText(start);
    Warn(start, "Der Titel ist länger als " + Number(kMaxTextLength) + " Zeichen; es gilt nur " +
                    Quoted(HeldPrefix(written, kLimit)) + ", der Rest " +
                    QuotedShort(written.substr(HeldPrefixLength(written, kLimit))) +
                    " wird überlesen.");
  }
}

// Per entry of resultAt: where its name's text begins when it was cut,
// else kNoPlace.
std::vector<std::size_t> CutNameStarts() {
  const ReaderTrace& trace = TheReaderTrace();
  std::vector<std::size_t> starts(trace.resultAt.size(), kNoPlace);
  for (const ReaderTrace::CutName& cut : trace.cutNames) {
    if (cut.result < starts.size()) starts[cut.result] = cut.start;
  }
  return starts;
}

// One way a player's name is written, and the line where it came first.
struct WrittenName {
  std::string_view text;
  std::size_t at;
};

// The warning for a cut name written in a way not met before; `first` is
// the player's first way, or nullptr when this is it.
void WarnAboutCutName(std::string_view text, bool cut, std::size_t at, const WrittenName* first) {
  if (first != nullptr) {
    Warn(at, "Der Name " + QuotedShort(text) + " wird auf " + Number(kMaxTextLength) +
                 " Zeichen gekürzt und fällt so mit " + QuotedShort(first->text) + " (Zeile " +
                 LineNumber(first->at) + ") zusammen; beide gelten als derselbe Spieler.");
  } else if (cut) {
    Warn(at, "Der Name ist länger als " + Number(kMaxTextLength) + " Zeichen; es gilt nur " +
                 Quoted(HeldPrefix(text, kLimit)) + ", der Rest " +
                 QuotedShort(text.substr(HeldPrefixLength(text, kLimit))) +
                 " wird überlesen.");
  }
}

// A cut name is told once per way it is written, at its first line; when
// the cut makes it one player with a name written otherwise (cut as well,
// or of exactly 50 characters), both lines are named.
void WarnAboutCutNames() {
  if (TheReaderTrace().cutNames.empty()) return;
  const std::vector<std::size_t> starts = CutNameStarts();
  std::vector<bool> hasCut(static_cast<std::size_t>(playerCount) + 1, false);
  for (int k = 1; k <= gameCount; ++k) {
    for (int i = 1; i <= games[k]->resultCount; ++i) {
      const std::size_t entry = ResultEntry(k, i);
      if (entry < starts.size() && starts[entry] != kNoPlace) {
        hasCut[static_cast<std::size_t>(games[k]->results[i]->playerId)] = true;
      }
    }
  }
  // Per player with a cut name: the ways its name is written, in file order.
  std::vector<std::vector<WrittenName>> ways(static_cast<std::size_t>(playerCount) + 1);
  for (int k = 1; k <= gameCount; ++k) {
    for (int i = 1; i <= games[k]->resultCount; ++i) {
      const int16_t n = games[k]->results[i]->playerId;
      if (!hasCut[static_cast<std::size_t>(n)]) continue;
      const std::size_t entry = ResultEntry(k, i);
      const std::size_t start = entry < starts.size() ? starts[entry] : kNoPlace;
      const std::string_view text = start != kNoPlace ? WrittenText(start) : nameTable.GetName(n);
      std::vector<WrittenName>& known = ways[static_cast<std::size_t>(n)];
      if (std::any_of(known.begin(), known.end(),
                      [&](const WrittenName& way) { return way.text == text; })) {
        continue;
      }
      const std::size_t at = ResultLineAt(k, i);
      WarnAboutCutName(text, start != kNoPlace, at, known.empty() ? nullptr : &known.front());
      known.push_back({text, at});
    }
  }
}

// A German spelling of the umlauts and ß written out (ä as ae, Ä as Ae, ß
// as ss): in the held text, UTF-8 in NFC from a UTF-8 file, else code page
// 437 bytes.
void SpellOutUmlauts(std::string_view name, std::string& key) {
  key.clear();
  if (resultsEncoding == TextEncoding::kUtf8) {
    // The umlauts and ß are two bytes each in UTF-8: C3 followed by these.
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char* spelled = nullptr;
      if (name[i] == '\xC3' && i + 1 < name.size()) {
        switch (static_cast<unsigned char>(name[i + 1])) {
          case 0xA4: spelled = "ae"; break;
          case 0xB6: spelled = "oe"; break;
          case 0xBC: spelled = "ue"; break;
          case 0x84: spelled = "Ae"; break;
          case 0x96: spelled = "Oe"; break;
          case 0x9C: spelled = "Ue"; break;
          case 0x9F: spelled = "ss"; break;
          default: break;
        }
      }
      if (spelled != nullptr) {
        key += spelled;
        ++i;
      } else {
        key += name[i];
      }
    }
    return;
  }
  for (char c : name) {
    const char* spelled = nullptr;
    switch (static_cast<unsigned char>(c)) {
      case 0x84: spelled = "ae"; break;
      case 0x94: spelled = "oe"; break;
      case 0x81: spelled = "ue"; break;
      case 0x8E: spelled = "Ae"; break;
      case 0x99: spelled = "Oe"; break;
      case 0x9A: spelled = "Ue"; break;
      case 0xE1: spelled = "ss"; break;
      default: break;
    }
    if (spelled != nullptr) {
      key += spelled;
    } else {
      key += c;
    }
  }
}

// The name without blanks and tabs, its letters in lower case: a UTF-8
// text by the full Unicode case folding (Şahin and şahin, ΑΛΦΑ and αλφα), a
// code page text by its letters' bytes.
void FoldCaseAndBlanks(std::string_view name, std::string& key) {
  key.clear();
  if (resultsEncoding == TextEncoding::kUtf8) {
    std::string bare;
    for (char c : name) {
      if (!IsBlankOrTab(c)) bare += c;
    }
    FoldCaseInto(bare, key);
    return;
  }
  for (char c : name) {
    if (!IsBlankOrTab(c)) key += FoldedCase(c);
  }
}

using NameKey = void (*)(std::string_view name, std::string& key);

// Pairs of different names with the same key, the later name first and the
// first name of that key second, in the order of the later names. Every
// complete run makes this check, so it compares hashes of the keys first.
std::vector<std::pair<int, int>> NamesAlike(NameKey keyOf) {
  std::vector<std::pair<uint64_t, int>> hashes;
  hashes.reserve(static_cast<std::size_t>(playerCount));
  std::string key;
  for (int n = 1; n <= playerCount; ++n) {
    keyOf(nameTable.GetName(n), key);
    uint64_t hash = 14695981039346656037u;  // FNV-1a of the key
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    hashes.push_back({hash, n});
  }
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::pair<int, int>> alike;
  std::string other;
  for (std::size_t i = 0; i < hashes.size();) {
    std::size_t end = i + 1;
    while (end < hashes.size() && hashes[end].first == hashes[i].first) ++end;
    // Within a group the numbers ascend; each is matched to the first of
    // its group whose key is the same.
    for (std::size_t j = i + 1; j < end; ++j) {
      keyOf(nameTable.GetName(hashes[j].second), key);
      for (std::size_t f = i; f < j; ++f) {
        keyOf(nameTable.GetName(hashes[f].second), other);
        if (other == key) {
          alike.push_back({hashes[j].second, hashes[f].second});
          break;
        }
      }
    }
    i = end;
  }
  std::sort(alike.begin(), alike.end());
  return alike;
}

std::size_t NameFirstAt(int n) {
  const ReaderTrace& trace = TheReaderTrace();
  return static_cast<std::size_t>(n) <= trace.nameFirstAt.size() ? trace.nameFirstAt[n - 1]
                                                                 : kNoPlace;
}

// Each later name once, at the line where it first appears. A pair that
// `toldBy` gives the same key is left to that key's warning (full case
// folding makes "ß" and "ss" one, which the umlaut warning tells better).
void WarnAboutNamesAlike(NameKey keyOf, std::string_view differsOnlyIn,
                         NameKey toldBy = nullptr) {
  if (playerCount < 2) return;
  std::string laterKey;
  std::string firstKey;
  for (auto [later, first] : NamesAlike(keyOf)) {
    if (toldBy != nullptr) {
      toldBy(nameTable.GetName(later), laterKey);
      toldBy(nameTable.GetName(first), firstKey);
      if (laterKey == firstKey) continue;
    }
    Warn(NameFirstAt(later), "Der Name " + Quoted(nameTable.GetName(later)) +
                                 " unterscheidet sich von " + Quoted(nameTable.GetName(first)) +
                                 " (Zeile " + LineNumber(NameFirstAt(first)) + ") nur in " +
                                 std::string(differsOnlyIn) +
                                 "; beide gelten als verschiedene Spieler.");
  }
}

void WarnAboutOddFillers() {
  const ReaderTrace& trace = TheReaderTrace();
  for (const ReaderTrace::OddFiller& odd : trace.oddFillers) {
    const char filler = HeldByte(odd.offset);
    if (filler == '\r') {
      Warn(odd.offset, odd.item == Item::kTitle
                           ? "Leerzeile zwischen Partien: sie wird als Füllzeichen "
                             "der folgenden Titelzeile gelesen, die Zeile danach "
                             "wird Teil des Titels."
                           : "Leerzeile innerhalb einer Partie.");
    } else {
      Warn(odd.offset, "Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes "
                       "Zeichen " + QuotedCharacter(odd.offset) +
                       " wird als Füllzeichen überlesen.");
    }
  }
  Out().MoreWarnings(trace.oddFillerCount - trace.oddFillers.size());
}

}  // namespace

void WarnAboutResultsFile() {
  if (TheReaderTrace().phase != Phase::kRead) return;
  WarnAboutNoGame();
  WarnAboutMissingResults();
  WarnAboutNamelessResults();
  WarnAboutCutTitles();
  WarnAboutCutNames();
  WarnAboutRepeatedNames();
  WarnAboutNamesAlike(FoldCaseAndBlanks, "Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren",
                      SpellOutUmlauts);
  WarnAboutNamesAlike(SpellOutUmlauts,
                      "der Schreibweise der Umlaute oder des ß (ä/ae, ö/oe, ü/ue, ß/ss)");
  WarnAboutOddFillers();
}
