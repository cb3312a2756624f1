// A run is a value: a second run in the same process starts as the first,
// whatever the first left behind.
#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "console/console.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"

namespace {

// The run of the typed name on the file system's T.DAT; its exit code.
int RunOn(FakeFileSystem& files, const std::string& results, Evaluation& run) {
  files.Put("T.DAT", results);
  FakeTerminal keys = FakeTerminal::Typing("T\r");
  Console console(keys);
  SetConsole(&console);
  std::string message;
  const int exitCode = RunProgram(run, &message);
  SetConsole(nullptr);
  return exitCode;
}

TEST(ASecondRun, StartsAsTheFirstWhateverTheFirstLeft) {
  FakeFileSystem files;
  // A read that stopped after the filler of a result line, with players
  // and a game of its own and an explanation said.
  Evaluation first;
  ASSERT_EQ(106, RunOn(files, " Partie 0\r\n 2\r\n 5 X\r\n x A\r\n", first));
  EXPECT_FALSE(TheDiagnostics().Empty());
  ASSERT_TRUE(first.tournament);
  EXPECT_EQ(1, first.tournament->playerCount);

  // The next read begins at the start of a line: its comment is skipped,
  // not taken for the rest of the line the stopped read was in; its first
  // name is number 1 again, and nothing of the first run is said.
  Evaluation second;
  ASSERT_EQ(0, RunOn(files, "* c\r\n Partie 1\r\n 3\r\n 1 A\r\n 2 B\r\n 3 C\r\n", second));
  EXPECT_TRUE(TheDiagnostics().Empty()) << TheDiagnostics().Render();
  EXPECT_EQ("T", second.baseName);
  EXPECT_EQ(1, second.tournament->gameCount);
  EXPECT_EQ("Partie 1", second.tournament->GameAt(1).title.view());
  EXPECT_EQ(3, second.tournament->playerCount);
  EXPECT_EQ(1, second.tournament->names.FindName(" A"));
  EXPECT_EQ(3, second.tournament->names.FindName(" C"));
  EXPECT_EQ(ReaderTrace::Phase::kRead, second.tournament->trace.phase);
  EXPECT_FALSE(second.report.IsOpen());
  // The first run's value is its own still: its one name, its reader stopped.
  EXPECT_EQ(0, first.tournament->names.FindName(" A"));
  EXPECT_EQ(1, first.tournament->names.FindName(" X"));
  EXPECT_EQ(ReaderTrace::Phase::kReading, first.tournament->trace.phase);
}

}  // namespace
