#include "explain/game_lines.h"

#include <cstddef>
#include <string>

#include "base/diagnostics.h"
#include "base/text_file.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/count_line_hints.h"
#include "explain/explanation_text.h"

static_assert(kNoPlace == kNoPlace, "what the reader did not read has no place");

// Where game k's lines were found; all kNoPlace for a game not begun.
ReaderTrace::GameLines LinesOfGame(const ResultsFile& f, int k) {
  const ReaderTrace& trace = f.Trace();
  return k >= 1 && static_cast<std::size_t>(k) <= trace.gameLines.size()
             ? trace.gameLines[k - 1]
             : ReaderTrace::GameLines{};
}

// The lines of the game being read.
ReaderTrace::GameLines LinesOfLastGame(const ResultsFile& f) {
  const ReaderTrace& trace = f.Trace();
  return trace.gameLines.empty() ? ReaderTrace::GameLines{} : trace.gameLines.back();
}

// The filler offset of game k's title line, or kNoPlace.
std::size_t TitleAt(const ResultsFile& f, int k) { return LinesOfGame(f, k).titleFiller; }

// "Partie 3 „Titel“ (Zeile 7)", the game named by its number, title and
// line.
std::string OfGame(const ResultsFile& f, int k) {
  std::string text = "Partie " + NumberText(k);
  if (k >= 1 && k <= f.tournament.gameCount && f.tournament.games[k] != nullptr) {
    text += " " + f.Quoted(f.tournament.games[k]->title.view());
  }
  const std::size_t at = TitleAt(f, k);
  if (at != kNoPlace) text += " (Zeile " + NumberText(static_cast<long long>(f.LineOf(at))) + ")";
  return text;
}

std::size_t ResultEntry(const ResultsFile& f, int k, int i) {
  return LinesOfGame(f, k).firstResult + static_cast<std::size_t>(i) - 1;
}

std::size_t ResultLineAt(const ResultsFile& f, int k, int i) {
  const ReaderTrace& trace = f.Trace();
  const std::size_t entry = ResultEntry(f, k, i);
  return entry < trace.resultAt.size() ? trace.resultAt[entry] : kNoPlace;
}

std::size_t NameFirstAt(const ResultsFile& f, int n) {
  const ReaderTrace& trace = f.Trace();
  return static_cast<std::size_t>(n) <= trace.nameFirstAt.size() ? trace.nameFirstAt[n - 1]
                                                                 : kNoPlace;
}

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

// The sentence that ends an error whose cause stands on another line.
std::string ChangeLine(const ResultsFile& f, std::size_t offset) {
  if (offset == kNoPlace) return {};
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(f.LineOf(offset))) + ".";
}

std::string ChangeLine(const ResultsFile& f, const Cause& cause) {
  if (cause.offset == kNoPlace) return {};
  if (cause.why.empty()) return ChangeLine(f, cause.offset);
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(f.LineOf(cause.offset))) + ": " + cause.why + ".";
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
