// What the screen shows while the results file is read: the reading message
// and the counters of results and games, all on row 10.
#ifndef QUIRALEN_CONSOLE_READING_PROGRESS_H_
#define QUIRALEN_CONSOLE_READING_PROGRESS_H_

#include <cstdint>
#include <string>

/// "Einlesen der Partie-Daten: " at column 2, row 10, once the file is open.
void ShowReadingStarted();

/// "Spieler: ", a game's result count and a blank, shown at column 68 after
/// each result line of the game. The text shows the count, not the result's
/// number, so it is the same after every result: made once per game.
class ResultProgress {
 public:
  explicit ResultProgress(int16_t resultCount);

  /// Shows the text at its place; acts on a pending break.
  void Show() const;

 private:
  std::string text_;
};

/// "Daten von ", the games read so far in 4 columns and " Partien
/// eingelesen" at column 31, row 10, after each game; acts on a pending
/// break.
void ShowGamesRead(int16_t gamesRead);

#endif  // QUIRALEN_CONSOLE_READING_PROGRESS_H_
