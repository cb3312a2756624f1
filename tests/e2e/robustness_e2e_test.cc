// Runs in a real terminal that end in a fault the system provokes: the
// picture, the message at the cursor, the exit code and the terminal's modes.
#include <gtest/gtest.h>

#include "e2e/tmux_screen.h"

namespace {

const char kSmallRun[] =
    " Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n Partie 2\r\n 2\r\n 25 B\r\n 15 C\r\n";

TEST(RobustnessEndToEnd, TooManyOpenFilesWhenOpeningTheResultsFile) {
  TmuxScreen tmux;
  tmux.WriteFile("T.DAT", kSmallRun);
  // Standard input, output and error, and the terminal the program draws
  // on: a fifth file is one too many.
  TmuxStart start;
  start.maxOpenFiles = 4;
  tmux.Run(start);
  ASSERT_TRUE(tmux.WaitForRow(8, " Basisname der auszuwertenden Datei (ohne .DAT):"));
  tmux.Type("T");
  tmux.Press("Enter");
  EXPECT_EQ(4, tmux.WaitForExitCode());
  EXPECT_EQ("Runtime error 004 at 0501:0001.\r\n", tmux.StdoutBytes());
  EXPECT_FALSE(tmux.dir().Exists("T.PAR"));
  EXPECT_EQ(kSmallRun, tmux.dir().ReadFile("T.DAT"));
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
}

}  // namespace
