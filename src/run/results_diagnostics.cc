#include "run/results_diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "rating/reference_values.h"
#include "report/base/text_file.h"
#include "run/base/diagnostics.h"
#include "run/base/file_io.h"
#include "run/base/unicode.h"
#include "run/base/utf8.h"

namespace {

using Phase = ReaderTrace::Phase;
using Item = ReaderTrace::Item;

constexpr std::size_t kNoPlace = Diagnostics::kNoPlace;
constexpr std::size_t kMaxGamesNamed = 5;
constexpr std::size_t kMaxCandidates = 5;

Diagnostics& Out() { return TheDiagnostics(); }

std::string_view Held() { return TheResultsInput().Held(); }

// Gives the diagnostics the results file's name and held text, once.
void HandOverResultsFile() {
  if (Out().ResultsFile().empty()) Out().SetResultsFile(JoinFileName(baseName, ".DAT"));
  if (Out().HeldText().empty() && !Held().empty()) Out().KeepHeldText(Held());
}

std::size_t LineOf(std::size_t offset) { return Out().PlaceOf(offset).line; }

std::string Number(long long value) { return std::to_string(value); }

bool IsBlankOrTab(char byte) { return byte == ' ' || byte == '\t'; }

char HeldByte(std::size_t offset) {
  return offset < Held().size() ? Held()[offset] : '\0';
}

// The character at an offset of the held text in quotation marks; in a
// UTF-8 text the whole character, and beyond ASCII its code point beside
// it, since it may look like another or show as nothing.
std::string QuotedCharacter(std::size_t offset) {
  const char byte = HeldByte(offset);
  uint32_t codePoint = 0;
  const std::size_t length = heldText == HeldText::kUtf8 && offset < Held().size()
                                 ? Utf8Sequence(Held(), offset, codePoint)
                                 : 0;
  if (length <= 1) return Quoted(std::string_view(&byte, 1));
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(codePoint));
  return Quoted(Held().substr(offset, length)) + code;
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
        token >= Held().size()) {
      Out().Hint(title, "Nach der letzten Partie steht noch eine Zeile, die kein "
                        "Kommentar ist; sie beginnt eine weitere Partie ohne Ergebnisse.");
    }
  }
  if (k == gameCount && trace.resultsPastEnd > 0) {
    Out().Hint(title, "Die Datei endet vor dem letzten der " + Number(games[k]->resultCount) +
                          " Ergebnisse dieser Partie; " + Number(static_cast<long long>(trace.resultsPastEnd)) +
                          " fehlende zählen als 0 Punkte ohne Namen.");
  }
  const ReaderTrace::GameLines lines = LinesOfGame(k);
  if (lines.countFiller != kNoPlace) {
    const std::size_t filler = lines.countFiller;
    const std::size_t token = lines.countToken;
    if (token < Held().size() && LineOf(token) != LineOf(filler)) {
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
  return token >= Held().size() || LineOf(token) != LineOf(lines.countFiller) ||
         (k == gameCount && trace.resultsPastEnd > 0);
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
      reason = IsDirectoryName(name)
                   ? "Das ist ein Verzeichnis, keine Datei."
                   : "Der Zugriff auf die Datei wurde verweigert.";
      break;
    default: reason = "Die Datei kann nicht geöffnet werden."; break;
  }
  // The name as the system takes it, from the root: where the file was
  // looked for.
  Out().ErrorOfFile(number, name,
                    "Die Ergebnisdatei " + QuotedName(FullFileName(name)) +
                        " kann nicht geöffnet werden. " + reason);
  if (EndsWithDat(baseName)) {
    Out().HintOfFile(name, "Der Basisname wird ohne \".DAT\" eingegeben, also " +
                               QuotedName(baseName.substr(0, baseName.size() - 4)) + ".");
  }
  if (number != 2) return;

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

// Why a token is no number, in words.
std::string WhyNoNumber(std::string_view token) {
  std::size_t at = 0;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) ++at;
  const bool hex = at < token.size() && token[at] == '$';
  if (hex) ++at;
  if (at == token.size()) return "ein Vorzeichen oder \"$\" allein ist keine Zahl";
  const std::size_t digits = at;
  while (at < token.size() &&
         (hex ? std::isxdigit(static_cast<unsigned char>(token[at])) != 0
              : token[at] >= '0' && token[at] <= '9')) {
    ++at;
  }
  if (at == token.size()) return "die Zahl liegt außerhalb des 32-Bit-Bereichs";
  if (at > digits) return std::string(kDigitsThenOther);
  return "es ist keine Zahl";
}

void ExplainNumberFormat() {
  const ReaderTrace& trace = TheReaderTrace();
  const ResultsInput& input = TheResultsInput();
  const std::size_t start = input.TokenStart();
  const std::string_view token = Held().substr(start, input.Position() - start);
  const int k = gameCount;
  std::string expected;
  if (trace.item == Item::kCount) {
    expected = "die Anzahl der Ergebnisse der " + OfGame(k);
  } else {
    expected = "die Punkte des " + Number(trace.result) + ". Ergebnisses der " + OfGame(k);
  }
  const std::string why = WhyNoNumber(token);
  Out().Error(106, start, true,
              Quoted(token) + " ist keine gültige Zahl (" + why + "); erwartet: " + expected + ".");

  const std::size_t filler = trace.item == Item::kCount
                                 ? LinesOfLastGame().countFiller
                                 : (trace.resultAt.empty() ? kNoPlace : trace.resultAt.back());
  const char fillerByte = filler == kNoPlace ? ' ' : HeldByte(filler);
  const bool letterFirst = !token.empty() && std::isalpha(static_cast<unsigned char>(token[0]));
  if (filler != kNoPlace && !IsBlankOrTab(fillerByte) && fillerByte != '\r') {
    Out().Hint(filler, "Der Zeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                           QuotedCharacter(filler) +
                           " wurde als Füllzeichen überlesen.");
  } else if (trace.item == Item::kResult && trace.result >= 2 && letterFirst) {
    const std::size_t count = LinesOfLastGame().countFiller;
    Out().Hint(count, "Die Partie hat laut dieser Zeile " + Number(games[k]->resultCount) +
                          " Ergebnisse; ist die Anzahl zu groß, werden die Zeilen der "
                          "nächsten Partie als Ergebnisse gelesen.");
  } else if (trace.item == Item::kResult && letterFirst) {
    Out().Hint(start, "Eine Ergebniszeile beginnt nach dem Füllzeichen mit den Punkten; "
                      "der Name folgt dahinter.");
  } else if (trace.item == Item::kCount && letterFirst) {
    Out().Hint(start, "Nach der Titelzeile erwartet das Programm eine Zeile mit der "
                      "Anzahl der Ergebnisse; fehlt sie, oder ist der Titel zweizeilig?");
  } else if (trace.item == Item::kResult && !letterFirst && why == kDigitsThenOther) {
    Out().Hint(start, "Zwischen den Punkten und dem Namen fehlt ein Leerzeichen.");
  }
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
                "Die Anzahl " + Quoted(Held().substr(start, input.Position() - start)) +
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
                  "Die " + OfGame(k) + " hat nur ein Ergebnis; jede Partie braucht mindestens zwei.");
      Out().Hint(TitleAt(k), "Eine zu kleine Anzahl macht die übrigen Ergebniszeilen "
                             "zur Titel- und Zahlzeile der nächsten Partie.");
      HintAtGameLines(k);
      return;
    }
  }
  Out().Error(error.number, kNoPlace, false,
              error.number == 200
                  ? "Division durch 0: die gewichtete Summe der Spielstärken einer Partie "
                    "ist 0 (negative Punkte können Stärken aufheben)."
                  : "Ungültige Gleitkommaoperation in der Berechnung.");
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

}  // namespace

void ExplainRuntimeError(const RuntimeError& error) {
  Diagnostics& out = Out();
  if (out.HasError()) return;
  const ReaderTrace& trace = TheReaderTrace();
  if (trace.phase == Phase::kBeforeOpen) {
    // The only error before the results file is named: a piped line that
    // is too long to be a base name.
    if (error.number == 201) {
      out.ErrorOfFile(201, "quiralen",
                      "Die Zeile der Standardeingabe ist länger als " +
                          Number(static_cast<long long>(kMaxFileName)) +
                          " Bytes und kann kein Basisname sein; es wird keine Datei geöffnet.");
    }
    return;
  }
  if (trace.phase == Phase::kOpening) {
    ExplainOpen(error.number);
    return;
  }
  HandOverResultsFile();
  if (trace.phase == Phase::kReading) {
    if (error.number == 106) {
      ExplainNumberFormat();
    } else if (error.number == 201) {
      ExplainRangeWhileReading(error);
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
    const bool directory = error.number == 5 && IsDirectoryName(reportFile.Name());
    out.ErrorOfFile(error.number, reportFile.Name(),
                    "Die Datei kann nicht " +
                        std::string(error.number <= 5 ? "angelegt" : "geschrieben") +
                        " werden. " +
                        (directory ? std::string("Das ist ein Verzeichnis.")
                                   : ReasonOfFileError(error.number)));
    return;
  }
  switch (error.number) {
    case 200:
    case 207: ExplainDivision(error); return;
    case 215: ExplainOverflow(error); return;
    case 205:
      out.Error(205, kNoPlace, false, "Ein Gleitkommawert der Berechnung ist übergelaufen.");
      return;
    default:
      out.Error(error.number, kNoPlace, false, "Die Berechnung wurde abgebrochen.");
      return;
  }
}

void WarnAboutResultsFile() {
  const ReaderTrace& trace = TheReaderTrace();
  if (trace.phase != Phase::kRead) return;
  const bool anyName = playerCount > 1;
  if (!anyName && trace.oddFillerCount == 0) return;

  // Names that differ only in letter case, blanks or tabs; each variant is
  // named once, at the line where it first appears. Every complete run makes
  // this check, so it compares hashes of the folded names first.
  // A UTF-8 text is folded by the full Unicode case folding (Şahin and
  // şahin, ΑΛΦΑ and αλφα), a code page text by its letters' bytes.
  std::string bare;
  auto fold = [&bare](std::string_view name, std::string& key) {
    key.clear();
    if (heldText == HeldText::kUtf8) {
      bare.clear();
      for (char c : name) {
        if (!IsBlankOrTab(c)) bare += c;
      }
      FoldCaseInto(bare, key);
      return;
    }
    for (char c : name) {
      if (!IsBlankOrTab(c)) key += FoldedCase(c);
    }
  };
  std::vector<std::pair<uint64_t, int>> hashes;
  hashes.reserve(static_cast<std::size_t>(playerCount));
  std::string key;
  for (int n = 1; n <= playerCount; ++n) {
    fold(nameTable.GetName(n), key);
    uint64_t hash = 14695981039346656037u;  // FNV-1a of the folded name
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    hashes.push_back({hash, n});
  }
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::pair<int, int>> variants;  // later name, first name
  std::string other;
  for (std::size_t i = 0; i < hashes.size();) {
    std::size_t end = i + 1;
    while (end < hashes.size() && hashes[end].first == hashes[i].first) ++end;
    // Within a group the numbers ascend; each is matched to the first of
    // its group whose folded name is the same.
    for (std::size_t j = i + 1; j < end; ++j) {
      fold(nameTable.GetName(hashes[j].second), key);
      for (std::size_t f = i; f < j; ++f) {
        fold(nameTable.GetName(hashes[f].second), other);
        if (other == key) {
          variants.push_back({hashes[j].second, hashes[f].second});
          break;
        }
      }
    }
    i = end;
  }
  std::sort(variants.begin(), variants.end());
  if (variants.empty() && trace.oddFillerCount == 0) return;

  HandOverResultsFile();
  Diagnostics& out = Out();
  auto nameAt = [&](int n) {
    return static_cast<std::size_t>(n) <= trace.nameFirstAt.size() ? trace.nameFirstAt[n - 1]
                                                                   : kNoPlace;
  };
  for (auto [later, first] : variants) {
    out.Warning(nameAt(later),
                "Der Name " + Quoted(nameTable.GetName(later)) + " unterscheidet sich von " +
                    Quoted(nameTable.GetName(first)) + " (Zeile " +
                    Number(static_cast<long long>(LineOf(nameAt(first)))) +
                    ") nur in Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren; "
                    "beide gelten als verschiedene Spieler.");
  }
  for (const ReaderTrace::OddFiller& odd : trace.oddFillers) {
    const char filler = HeldByte(odd.offset);
    if (filler == '\r') {
      out.Warning(odd.offset, odd.item == Item::kTitle
                                  ? "Leerzeile zwischen Partien: sie wird als Füllzeichen "
                                    "der folgenden Titelzeile gelesen, die Zeile danach "
                                    "wird Teil des Titels."
                                  : "Leerzeile innerhalb einer Partie.");
    } else {
      out.Warning(odd.offset, "Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes "
                              "Zeichen " + QuotedCharacter(odd.offset) +
                              " wird als Füllzeichen überlesen.");
    }
  }
  out.MoreWarnings(trace.oddFillerCount - trace.oddFillers.size());
}
