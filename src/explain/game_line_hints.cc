#include "explain/game_line_hints.h"

#include <cstddef>
#include <string>

#include "base/diagnostics.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/count_line_hints.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

// A count one too small: the surplus result line of game k - 1 became game
// k's title. Known when that title looks like a result line (points, a
// blank, a name) and the line after it does not read as a count: a title
// that begins with digits (a date, a table) is followed by its count.
Cause CountTooSmallBefore(const ResultsFile& f, int k) {
  const std::size_t title = TitleAt(f, k);
  if (k < 2 || k > f.tournament.gameCount || title == kNoPlace ||
      !StartsWithInteger(AfterFiller(f.LineAround(title)), false) ||
      StartsWithInteger(f.NextDataLine(title), true)) {
    return {};
  }
  // The previous game's count line may show why its count is too small.
  Cause inCountLine = CauseInCountLine(f, k - 1);
  if (!inCountLine.text.empty()) return inCountLine;
  return {LinesOfGame(f, k - 1).countFiller,
          "Die " + OfGame(f, k - 1) + " hat laut dieser Zeile " + NumberText(f.tournament.games[k - 1]->resultCount) +
              " Ergebnisse; ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile " +
              NumberText(static_cast<long long>(f.LineOf(title))) +
              ") als Titel der nächsten Partie gelesen."};
}

// The lines where game k's title or count looks like the cause of a fault.
void HintAtGameLines(const ResultsFile& f, int k) {
  const ReaderTrace& trace = f.Trace();
  const std::size_t title = TitleAt(f, k);
  if (title != kNoPlace && EndsInEmptyLines(f, k)) {
    // One sentence says it all: the empty lines are to be deleted.
    f.out.Hint(title, EmptyLinesAtEnd(f, k));
  } else if (title != kNoPlace) {
    const char filler = f.HeldByte(title);
    if (filler == '\r') {
      f.out.Hint(title, "Eine Leerzeile wurde als Titelzeile dieser Partie gelesen; "
                        "zwischen Partien und nach der letzten Partie sind nur "
                        "Kommentarzeilen (mit \"*\" am Anfang) erlaubt.");
    } else if (!IsBlankOrTab(filler)) {
      f.out.Hint(title, "Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen " +
                            f.QuotedCharacter(title) +
                            " wurde als Füllzeichen überlesen" +
                            // A NUL filler is UTF-16 read byte for byte, told
                            // by the hint about the encoding.
                            (filler == '\0' ? std::string()
                                             : ", als Titel gilt " + f.Quoted(f.tournament.games[k]->title.view())) +
                            ".");
    }
    const std::size_t token = LinesOfGame(f, k).countToken;
    if (k == f.tournament.gameCount && k >= 2 && f.tournament.games[k]->resultCount <= 0 && token != kNoPlace &&
        token >= f.Text().size()) {
      f.out.Hint(title, "Nach der letzten Partie steht noch eine Zeile, die kein "
                        "Kommentar ist; sie beginnt eine weitere Partie ohne Ergebnisse.");
    }
  }
  const Cause tooSmall = CountTooSmallBefore(f, k);
  if (!tooSmall.text.empty()) f.out.Hint(tooSmall.offset, tooSmall.text);
  if (k == f.tournament.gameCount && trace.resultsPastEnd > 0) {
    f.out.Hint(title, "Die Datei endet vor dem letzten der " + NumberText(f.tournament.games[k]->resultCount) +
                          " Ergebnisse dieser Partie; " +
                          NumberText(static_cast<long long>(trace.resultsPastEnd)) +
                          " fehlende zählen als 0 Punkte ohne Namen.");
  }
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  const Cause inCountLine = CauseInCountLine(f, k);
  if (!inCountLine.text.empty()) {
    f.out.Hint(inCountLine.offset, inCountLine.text);
  } else if (lines.countFiller != kNoPlace) {
    const std::size_t filler = lines.countFiller;
    const std::size_t token = lines.countToken;
    if (token < f.Text().size() && f.LineOf(token) != f.LineOf(filler)) {
      // A lost blank is the cause above; here the count line was empty.
      f.out.Hint(token, "Die Anzahl der Ergebnisse wurde erst in dieser Zeile gefunden: "
                        "Zeile " +
                            NumberText(static_cast<long long>(f.LineOf(filler))) +
                            ", wo die Anzahl stehen sollte, ist leer.");
    }
  }
}

Cause CauseOfGameLines(const ResultsFile& f, int k) {
  const Cause inCountLine = CauseInCountLine(f, k);
  if (!inCountLine.text.empty()) return inCountLine;
  Cause before = CountTooSmallBefore(f, k);
  return before.why.empty() ? Cause{} : before;
}

namespace {

// True when game k's title or count line looks like a typing mistake.
bool LooksWrong(const ResultsFile& f, int k) {
  const ReaderTrace& trace = f.Trace();
  const std::size_t title = TitleAt(f, k);
  if (title != kNoPlace && !IsBlankOrTab(f.HeldByte(title))) return true;
  const ReaderTrace::GameLines lines = LinesOfGame(f, k);
  if (lines.countFiller == kNoPlace) return false;
  if (!CauseInCountLine(f, k).text.empty()) return true;
  const std::size_t token = lines.countToken;
  return token >= f.Text().size() || f.LineOf(token) != f.LineOf(lines.countFiller) ||
         (k == f.tournament.gameCount && trace.resultsPastEnd > 0);
}

}  // namespace

// The line of game k that most likely has to be changed when it looks
// wrong: its title line when that lost its blank, else its count line.
std::size_t LineToChange(const ResultsFile& f, int k) {
  const std::size_t title = TitleAt(f, k);
  if (title != kNoPlace && !IsBlankOrTab(f.HeldByte(title))) return title;
  const Cause inCountLine = CauseInCountLine(f, k);
  if (!inCountLine.text.empty()) return inCountLine.offset;
  return LinesOfGame(f, k).countFiller;
}

// The first game that looks wrong; 0 when none does.
int FirstSuspectGame(const ResultsFile& f) {
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    if (LooksWrong(f, k)) return k;
  }
  return 0;
}

// The hints for the first games that look wrong, when no game is known to
// be the cause.
void HintAtSuspectGames(const ResultsFile& f) {
  std::size_t named = 0;
  for (int k = 1; k <= f.tournament.gameCount && named < kMaxGamesNamed; ++k) {
    if (!LooksWrong(f, k)) continue;
    ++named;
    HintAtGameLines(f, k);
  }
}
