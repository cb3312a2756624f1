#include <gtest/gtest.h>

#include "support/piped_run.h"

namespace {

const char kSmallRun[] =
    "* Beispiel\r\n Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n"
    " Partie 2\r\n 2\r\n 25 B\r\n 15 C\r\n";

TEST(CompleteRun, PipedBaseNameEndsWithExitCodeZero) {
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("", outcome.stdoutBytes);
  EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
}

}  // namespace
