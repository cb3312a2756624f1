#include "explain/game_lines.h"

#include <cstddef>
#include <string>

#include "base/diagnostics.h"
#include "base/text_file.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/count_line_hints.h"
#include "explain/explanation_text.h"

namespace {

Diagnostics& Out() { return TheDiagnostics(); }

}  // namespace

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
  std::string text = "Partie " + NumberText(k);
  if (k >= 1 && k <= gameCount && games[k] != nullptr) {
    text += " " + Quoted(games[k]->title.view());
  }
  const std::size_t at = TitleAt(k);
  if (at != kNoPlace) text += " (Zeile " + NumberText(static_cast<long long>(LineOf(at))) + ")";
  return text;
}

std::size_t ResultEntry(int k, int i) {
  return LinesOfGame(k).firstResult + static_cast<std::size_t>(i) - 1;
}

std::size_t ResultLineAt(int k, int i) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t entry = ResultEntry(k, i);
  return entry < trace.resultAt.size() ? trace.resultAt[entry] : kNoPlace;
}

std::size_t NameFirstAt(int n) {
  const ReaderTrace& trace = TheReaderTrace();
  return static_cast<std::size_t>(n) <= trace.nameFirstAt.size() ? trace.nameFirstAt[n - 1]
                                                                 : kNoPlace;
}

// A count one too small: the surplus result line of game k - 1 became game
// k's title. Known when that title looks like a result line (points, a
// blank, a name) and the line after it does not read as a count: a title
// that begins with digits (a date, a table) is followed by its count.
Cause CountTooSmallBefore(int k) {
  const std::size_t title = TitleAt(k);
  if (k < 2 || k > gameCount || title == kNoPlace ||
      !StartsWithInteger(AfterFiller(LineAround(title)), false) ||
      StartsWithInteger(NextDataLine(title), true)) {
    return {};
  }
  // The previous game's count line may show why its count is too small.
  Cause inCountLine = CauseInCountLine(k - 1);
  if (!inCountLine.text.empty()) return inCountLine;
  return {LinesOfGame(k - 1).countFiller,
          "Die " + OfGame(k - 1) + " hat laut dieser Zeile " + NumberText(games[k - 1]->resultCount) +
              " Ergebnisse; ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile " +
              NumberText(static_cast<long long>(LineOf(title))) +
              ") als Titel der nächsten Partie gelesen."};
}

// The lines where game k's title or count looks like the cause of a fault.
void HintAtGameLines(int k) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace && EndsInEmptyLines(k)) {
    // One sentence says it all: the empty lines are to be deleted.
    Out().Hint(title, EmptyLinesAtEnd(k));
  } else if (title != kNoPlace) {
    const char filler = HeldByte(title);
    if (filler == '\r') {
      Out().Hint(title, "Eine Leerzeile wurde als Titelzeile dieser Partie gelesen; "
                        "zwischen Partien und nach der letzten Partie sind nur "
                        "Kommentarzeilen (mit \"*\" am Anfang) erlaubt.");
    } else if (!IsBlankOrTab(filler)) {
      Out().Hint(title, "Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                            QuotedCharacter(title) +
                            " wurde als Füllzeichen überlesen" +
                            // A NUL filler is UTF-16 read byte for byte, told
                            // by the hint about the encoding.
                            (filler == '\0' ? std::string()
                                             : ", als Titel gilt " + Quoted(games[k]->title.view())) +
                            ".");
    }
    const std::size_t token = LinesOfGame(k).countToken;
    if (k == gameCount && k >= 2 && games[k]->resultCount <= 0 && token != kNoPlace &&
        token >= HeldResultsText().size()) {
      Out().Hint(title, "Nach der letzten Partie steht noch eine Zeile, die kein "
                        "Kommentar ist; sie beginnt eine weitere Partie ohne Ergebnisse.");
    }
  }
  const Cause tooSmall = CountTooSmallBefore(k);
  if (!tooSmall.text.empty()) Out().Hint(tooSmall.offset, tooSmall.text);
  if (k == gameCount && trace.resultsPastEnd > 0) {
    Out().Hint(title, "Die Datei endet vor dem letzten der " + NumberText(games[k]->resultCount) +
                          " Ergebnisse dieser Partie; " +
                          NumberText(static_cast<long long>(trace.resultsPastEnd)) +
                          " fehlende zählen als 0 Punkte ohne Namen.");
  }
  const ReaderTrace::GameLines lines = LinesOfGame(k);
  const Cause inCountLine = CauseInCountLine(k);
  if (!inCountLine.text.empty()) {
    Out().Hint(inCountLine.offset, inCountLine.text);
  } else if (lines.countFiller != kNoPlace) {
    const std::size_t filler = lines.countFiller;
    const std::size_t token = lines.countToken;
    if (token < HeldResultsText().size() && LineOf(token) != LineOf(filler)) {
      // A lost blank is the cause above; here the count line was empty.
      Out().Hint(token, "Die Anzahl der Ergebnisse wurde erst in dieser Zeile gefunden: "
                        "Zeile " +
                            NumberText(static_cast<long long>(LineOf(filler))) +
                            ", wo die Anzahl stehen sollte, ist leer.");
    }
  }
}

namespace {

// True when game k's title or count line looks like a typing mistake.
bool LooksWrong(int k) {
  const ReaderTrace& trace = TheReaderTrace();
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace && !IsBlankOrTab(HeldByte(title))) return true;
  const ReaderTrace::GameLines lines = LinesOfGame(k);
  if (lines.countFiller == kNoPlace) return false;
  if (!CauseInCountLine(k).text.empty()) return true;
  const std::size_t token = lines.countToken;
  return token >= HeldResultsText().size() || LineOf(token) != LineOf(lines.countFiller) ||
         (k == gameCount && trace.resultsPastEnd > 0);
}

}  // namespace

// The line of game k that most likely has to be changed when it looks
// wrong: its title line when that lost its blank, else its count line.
std::size_t LineToChange(int k) {
  const std::size_t title = TitleAt(k);
  if (title != kNoPlace && !IsBlankOrTab(HeldByte(title))) return title;
  const Cause inCountLine = CauseInCountLine(k);
  if (!inCountLine.text.empty()) return inCountLine.offset;
  return LinesOfGame(k).countFiller;
}

// The sentence that ends an error whose cause stands on another line.
std::string ChangeLine(std::size_t offset) {
  if (offset == kNoPlace) return {};
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(LineOf(offset))) + ".";
}

std::string ChangeLine(const Cause& cause) {
  if (cause.offset == kNoPlace) return {};
  if (cause.why.empty()) return ChangeLine(cause.offset);
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(LineOf(cause.offset))) + ": " + cause.why + ".";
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
