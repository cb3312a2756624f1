// Start-up: everything a run keeps is back to what the program starts with,
// whatever an earlier run in the same process left.
#include "rating/iteration.h"
#include "run/run_sequence.h"

#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "rating/strengths.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

namespace {

TEST(StartUp, ResetsEverythingARunKeeps) {
  FakeFileSystem files;
  FakeTerminal terminal = FakeTerminal::Typing("T\r");
  Console console(terminal);
  SetConsole(&console);
  // What a run leaves behind: a read that stopped after the filler of a
  // result line, ...
  files.Put("T.DAT", " Partie 1\r\n 2\r\n x A\r\n");
  ASSERT_EQ(106, RuntimeErrorOf(ReadResultsFile));
  // ... and more.
  RegisterPlayer(" A");
  RegisterPlayer(" B");
  games[1] = NewGameRecord();
  gameCount = 1;
  baseName = "T";
  resultsEncoding = TextEncoding::kUtf8;
  reportFile.Create("T.PAR");
  passNumber = 24;
  deviation = 0.5L;
  TheDiagnostics().SetResultsFile("T.DAT");
  TheDiagnostics().Warning(0, "left over");

  StartUp();

  EXPECT_EQ(0, playerCount);
  EXPECT_EQ(0, gameCount);
  EXPECT_EQ(nullptr, players[1]);
  EXPECT_EQ(nullptr, games[1]);
  EXPECT_EQ(0, nameTable.poolFill());
  EXPECT_EQ(0, nameTable.FindName(" A"));
  EXPECT_EQ("", baseName);
  EXPECT_EQ(ReaderTrace::Phase::kBeforeOpen, TheReaderTrace().phase);
  EXPECT_TRUE(TheReaderTrace().resultAt.empty());
  EXPECT_EQ(TextEncoding::kAsRead, resultsEncoding);
  EXPECT_FALSE(reportFile.IsOpen());
  EXPECT_EQ(0, passNumber);
  EXPECT_EQ(0, deviation);
  EXPECT_TRUE(TheDiagnostics().Empty());
  EXPECT_EQ("", TheDiagnostics().ResultsFile());

  // The first name of the next run is number 1 again, with a record.
  EXPECT_EQ(1, RegisterPlayer(" B"));
  EXPECT_NE(nullptr, players[1]);

  // The next read begins at the start of a line: its comment is skipped,
  // not taken for the rest of the line the stopped read was in.
  files.Put("T.DAT", "* c\r\n Partie 1\r\n 2\r\n 1 A\r\n 2 B\r\n");
  terminal.DiscardKeys();
  terminal.Type("T\r");
  ASSERT_EQ(0, RuntimeErrorOf(ReadResultsFile));
  EXPECT_EQ("Partie 1", GameAt(1).title.view());
  SetConsole(nullptr);
  StartUp();
}

}  // namespace
