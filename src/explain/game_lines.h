// Where the reader found each game's lines, a game as a message names it,
// and the hints at a game's title and count lines when they look like a
// typing mistake (a lost blank, a count that is one too small). Every
// explanation that blames a game uses these.
#ifndef QUIRALEN_EXPLAIN_GAME_LINES_H_
#define QUIRALEN_EXPLAIN_GAME_LINES_H_

#include <cstddef>
#include <string>
#include <utility>

#include "data/results_reader.h"
#include "explain/explanation_text.h"

/// The most games that a message names one by one.
inline constexpr std::size_t kMaxGamesNamed = 5;

/// Where game k's lines were found; all kNoPlace for a game not begun.
ReaderTrace::GameLines LinesOfGame(const ResultsFile& f, int k);
/// The lines of the game being read.
ReaderTrace::GameLines LinesOfLastGame(const ResultsFile& f);
/// The filler offset of game k's title line, or kNoPlace.
std::size_t TitleAt(const ResultsFile& f, int k);
/// "Partie 3 „Titel“ (Zeile 7)", the game named by its number, title and
/// line.
std::string OfGame(const ResultsFile& f, int k);
/// Where game k's result i stands in the reader's list of result lines.
std::size_t ResultEntry(const ResultsFile& f, int k, int i);
/// The filler offset of game k's result i; kNoPlace when unknown.
std::size_t ResultLineAt(const ResultsFile& f, int k, int i);
/// The filler offset of the result line where player n's name came first;
/// kNoPlace when unknown.
std::size_t NameFirstAt(const ResultsFile& f, int n);

/// A likely cause, as a hint at its line; no text when none is known.
/// `why` says it in a few words for the error's own line ("die Anzahl
/// fehlt"), or is empty.
struct Cause {
  Cause() = default;
  Cause(std::size_t at, std::string hint, std::string inFewWords = {})
      : offset(at), text(std::move(hint)), why(std::move(inFewWords)) {}

  std::size_t offset = kNoPlace;
  std::string text;
  std::string why;
};

/// A count one too small: the surplus result line of game k - 1 became game
/// k's title. Known when that title looks like a result line.
Cause CountTooSmallBefore(const ResultsFile& f, int k);
/// The hints at the lines where game k's title or count looks like the
/// cause of a fault.
void HintAtGameLines(const ResultsFile& f, int k);
/// The line of game k that most likely has to be changed when it looks
/// wrong: its title line when that lost its blank, else its count line.
std::size_t LineToChange(const ResultsFile& f, int k);
/// The sentence that ends an error whose cause stands on another line; ""
/// for kNoPlace.
std::string ChangeLine(const ResultsFile& f, std::size_t offset);
/// The same for a cause, with its few words when it has them: " Zu ändern
/// ist wahrscheinlich Zeile 2: die Anzahl fehlt."
std::string ChangeLine(const ResultsFile& f, const Cause& cause);
/// The first game whose title or count line looks wrong; 0 when none does.
int FirstSuspectGame(const ResultsFile& f);
/// The hints for the first games that look wrong, when no game is known to
/// be the cause.
void HintAtSuspectGames(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_GAME_LINES_H_
