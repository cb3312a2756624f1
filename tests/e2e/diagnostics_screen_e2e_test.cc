// The explanations on a real terminal: they come after everything else, the
// runtime error message included, and leave the program's picture as it is.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "e2e/tmux_screen.h"

namespace {

const std::string kPromptRow = " Basisname der auszuwertenden Datei (ohne .DAT):";

TEST(DiagnosticsOnScreen, MissingFileIsExplainedBelowTheRuntimeErrorMessage) {
  TmuxScreen tmux;
  TmuxStart run;
  run.stdoutToFile = false;
  run.stderrToFile = false;
  tmux.WriteFile("Turnier.DAT", " Partie 1\r\n 3\r\n 3 A\r\n 2 B\r\n 1 C\r\n");
  tmux.Run(run);
  ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
  tmux.Type("turnier");
  tmux.Press("Enter");
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(kPromptRow + " turnier\n", tmux.Rows(8, 8));
  EXPECT_TRUE(std::regex_match(tmux.Row(9),
                               std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << tmux.Rows(1, 25);
  // A line of more than 80 columns wraps onto the next rows.
  const std::string kStart = "turnier.DAT: Fehler 002: Die Ergebnisdatei „";
  EXPECT_EQ(kStart, tmux.Row(10).substr(0, kStart.size()));
  const std::string rest = tmux.Rows(10, 25);
  const std::size_t hint = rest.find("turnier.DAT: Hinweis: Es gibt die Datei „Turnier.DAT“");
  ASSERT_NE(std::string::npos, hint) << rest;
  EXPECT_TRUE(hint > 0 && rest[hint - 1] == '\n') << "the hint begins a row";
}

TEST(DiagnosticsOnScreen, BadFileLeavesThePictureAndExplainsAfterTheMessage) {
  // The same run with standard error in a file and on the screen: the
  // picture above the message is the same.
  const std::string kFile = " Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n";
  std::string picture;
  for (bool toFile : {true, false}) {
    SCOPED_TRACE(toFile ? "standard error in a file" : "standard error on the screen");
    TmuxScreen tmux;
    TmuxStart run;
    run.stdoutToFile = false;
    run.stderrToFile = toFile;
    tmux.WriteFile("T.DAT", kFile);
    tmux.Run(run);
    ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
    tmux.Type("T");
    tmux.Press("Enter");
    EXPECT_EQ(106, tmux.WaitForExitCode());
    const std::string rows = tmux.Rows(1, 10);
    if (toFile) {
      picture = rows;
      EXPECT_EQ("T.DAT:3:2: Fehler 106: „30A“ ist keine gültige Zahl (auf die Ziffern folgen "
                "direkt andere Zeichen); erwartet: die Punkte des 1. Ergebnisses der Partie 1 "
                "„Partie 1“ (Zeile 1).\n"
                "T.DAT:3: Hinweis: Zwischen den Punkten und dem Namen fehlt ein Leerzeichen.\n",
                tmux.StderrBytes());
    } else {
      EXPECT_EQ(picture, rows);
      // On the row below the message, which ends with its line end.
      EXPECT_EQ("T.DAT:3:2: Fehler 106: „30A“ ist keine gültige Zahl (auf die Ziffern folgen dire",
                tmux.Row(11));
      EXPECT_EQ("T.DAT:3: Hinweis: Zwischen den Punkten und dem Namen fehlt ein Leerzeichen.",
                tmux.Row(14));
    }
    // The message stands behind the last progress message, as ever.
    EXPECT_TRUE(std::regex_match(
        tmux.Row(10),
        std::regex(" Einlesen der Partie-Daten: Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << tmux.Rows(1, 25);
  }
}

}  // namespace
