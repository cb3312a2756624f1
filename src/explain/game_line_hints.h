// The hints at a game's title and count lines when they look like a typing
// mistake (a lost blank, a count that is one too small, empty lines after
// the last game): what the count line shows (count_line_hints.h) joined
// with what the title line and the game before show.
#ifndef QUIRALEN_EXPLAIN_GAME_LINE_HINTS_H_
#define QUIRALEN_EXPLAIN_GAME_LINE_HINTS_H_

#include <cstddef>

#include "explain/explanation_text.h"
#include "explain/game_lines.h"

/// The most games that a message names one by one.
inline constexpr std::size_t kMaxGamesNamed = 5;

/// A count one too small: the surplus result line of game k - 1 became game
/// k's title. Known when that title looks like a result line.
Cause CountTooSmallBefore(const ResultsFile& f, int k);
/// The hints at the lines where game k's title or count looks like the
/// cause of a fault.
void HintAtGameLines(const ResultsFile& f, int k);
/// The line of game k that most likely has to be changed when it looks
/// wrong: its title line when that lost its blank, else its count line.
std::size_t LineToChange(const ResultsFile& f, int k);
/// The cause in game k's count line, or else, when game k's title is the
/// surplus result line of the game before, the cause in that game's count
/// line; only a cause known by its few words (`why`).
Cause CauseOfGameLines(const ResultsFile& f, int k);
/// The first game whose title or count line looks wrong; 0 when none does.
int FirstSuspectGame(const ResultsFile& f);
/// The hints for the first games that look wrong, when no game is known to
/// be the cause.
void HintAtSuspectGames(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_GAME_LINE_HINTS_H_
