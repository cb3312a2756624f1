/*
 * Runs the program once on the two-game example with the base name piped in, expecting exit code
 * 0, silent standard output and unchanged input.
 */
#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

TEST(CompleteRun, PipedBaseNameEndsWithExitCodeZero) {
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("", outcome.stdoutBytes);
  EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
}

}  // namespace
