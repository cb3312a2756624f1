// Where a game's lines are and what its title and count lines hint at, on
// files read by the reader: the game a message names, the first game that
// looks mistyped with the line to change, and the hints at its lines.
#include "explain/game_line_hints.h"

#include <string>

#include <gtest/gtest.h>

#include "explain/game_lines.h"
#include "support/results_file_test.h"

namespace {

class GameLineHintsTest : public ResultsFileTest {};

const std::string kTwoGames = " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n";

TEST_F(GameLineHintsTest, TheLinesOfAGameTellWhatLooksMistyped) {
  struct Case {
    const char* what;
    std::string text;
    int game;            // the game asked about
    const char* named;   // OfGame
    int suspect;         // FirstSuspectGame
    const char* change;  // ChangeLine(LineToChange(suspect))
    const char* hints;   // HintAtGameLines(game)
  };
  const Case kCases[] = {
      {"a title without its blank", kTwoGames + "Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n", 2,
       "Partie 2 „artie 2“ (Zeile 5)", 2, " Zu ändern ist wahrscheinlich Zeile 5.",
       "T.DAT:5: Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
       "„P“ wurde als Füllzeichen überlesen, als Titel gilt „artie 2“.\n"},
      {"a count whose digit was taken as the filler", " Partie 1\r\n2\r\n 30 A\r\n 20 B\r\n", 1,
       "Partie 1 „Partie 1“ (Zeile 1)", 1, " Zu ändern ist wahrscheinlich Zeile 2.",
       "T.DAT:1: Hinweis: Die Datei endet vor dem letzten der 30 Ergebnisse dieser Partie; 29 "
       "fehlende zählen als 0 Punkte ohne Namen.\n"
       "T.DAT:2: Hinweis: Der Zeile der Anzahl fehlt das Leerzeichen am Anfang: ihr erstes "
       "Zeichen „2“ wurde als Füllzeichen überlesen, als Anzahl gilt 30 aus Zeile 3.\n"},
      {"an empty count line", " Partie 1\r\n\r\n 2\r\n 30 A\r\n 20 B\r\n", 1,
       "Partie 1 „Partie 1“ (Zeile 1)", 1, " Zu ändern ist wahrscheinlich Zeile 2.",
       "T.DAT:3: Hinweis: Die Anzahl der Ergebnisse wurde erst in dieser Zeile gefunden: Zeile "
       "2, wo die Anzahl stehen sollte, ist leer.\n"},
      {"a count one too small in the last game", kTwoGames + " 10 C\r\n", 2,
       "Partie 2 „10 C“ (Zeile 5)", 2, " Zu ändern ist wahrscheinlich Zeile 5.",
       "T.DAT:5: Hinweis: Nach der letzten Partie steht noch eine Zeile, die kein Kommentar "
       "ist; sie beginnt eine weitere Partie ohne Ergebnisse.\n"
       "T.DAT:2: Hinweis: Die Partie 1 „Partie 1“ (Zeile 1) hat laut dieser Zeile 2 "
       "Ergebnisse; ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile 5) als "
       "Titel der nächsten Partie gelesen.\n"},
      // One sentence, not one hint for the empty line and one for the game.
      {"an empty line after the last game", kTwoGames + "\r\n", 2, "Partie 2 „\\x0A“ (Zeile 5)", 2,
       " Zu ändern ist wahrscheinlich Zeile 5.",
       "T.DAT:5: Hinweis: Nach der letzten Partie steht noch eine leere Zeile; sie beginnt eine "
       "weitere Partie ohne Ergebnisse und ist zu löschen.\n"},
      // A title that begins with a number is followed by its count: no
      // count one too small before it.
      {"a title that begins with a number", kTwoGames + " 2 Tische\r\n 2\r\n 1 A\r\n 2 B\r\n", 2,
       "Partie 2 „2 Tische“ (Zeile 5)", 0, "", ""},
      {"a game that was never begun", kTwoGames, 3, "Partie 3", 0, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Read(c.text);
    EXPECT_EQ(c.named, OfGame(File(), c.game));
    const int suspect = FirstSuspectGame(File());
    EXPECT_EQ(c.suspect, suspect);
    const ResultsFile file = File();
    EXPECT_EQ(c.change, ChangeLine(file, LineToChange(file, suspect)));
    EXPECT_EQ(c.hints, Said([&](const ResultsFile& f) { HintAtGameLines(f, c.game); }));
  }
}

TEST_F(GameLineHintsTest, OnlyTheFirstSuspectGamesAreHintedAt) {
  // Seven games whose titles lost their blank, after one that did not.
  std::string text = kTwoGames;
  for (int k = 2; k <= 8; ++k) text += "Partie " + std::to_string(k) + "\r\n 2\r\n 1 A\r\n 2 B\r\n";
  ASSERT_FALSE(Read(text));
  EXPECT_EQ(2, FirstSuspectGame(File()));
  // Five are named: games 2 to 6.
  std::string hints;
  for (int k = 2; k <= 6; ++k) {
    hints += "T.DAT:" + std::to_string(4 * k - 3) +
             ": Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
             "„P“ wurde als Füllzeichen überlesen, als Titel gilt „artie " + std::to_string(k) +
             "“.\n";
  }
  EXPECT_EQ(hints, Said(HintAtSuspectGames));
}

}  // namespace
