// The reader's failures, end to end: the real program with the base name
// piped in stops with the runtime error message on standard output and the
// number as exit code, writes no report and leaves the results file as it
// was.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "support/piped_run.h"

namespace {

TEST(ReaderEndToEnd, UnopenableResultsFile) {
  struct Case {
    const char* what;
    const char* typed;
    int exitCode;  // and the number of the message
  };
  const Case kCases[] = {
      {"no such file", "MISSING\r", 2},
      {"no such directory", "nowhere/T\r", 3},
      {"no such directory, two levels", "sub/nowhere/T\r", 3},
      {"no such file in an existing directory", "sub/MISSING\r", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    ExpectRuntimeError(c.exitCode, RunPiped(dir.path(), c.typed));
    ExpectNoReports(dir, "MISSING");
    ExpectNoReports(dir, "sub/MISSING");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("sub")));
  }
}

TEST(ReaderEndToEnd, BadDataStopsTheRunInTheReader) {
  struct Case {
    const char* what;
    const char* file;
    int exitCode;
    std::string message;
  };
  // The location names the reader and the site of the check.
  const Case kCases[] = {
      {"points followed by letters",
       " Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat)},
      {"a count beyond 16 bits",
       " Partie 1\r\n 40000\r\n 30 A\r\n 20 B\r\n", 201,
       RuntimeErrorMessage(201, reader_site::kAtCountRange)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", c.file);
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.message, outcome.stdoutBytes);
    ExpectNoReports(dir, "T");
    EXPECT_EQ(c.file, dir.ReadFile("T.DAT"));
  }
}

}  // namespace
