// Faults of the file system, end to end: each run stops with its runtime
// error number and message, leaves the promised partial report and no later
// one, and never changes the results file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

// The reports of a complete run of the small tournament.
ReportsRun ReportsOfCompleteRun() {
  ReportsRun complete = RunOnResults(kSmallRun);
  EXPECT_EQ(0, complete.outcome.exitCode);
  return complete;
}

TEST(OpeningTheResultsFile, FailsWithTheSystemsNumber) {
  struct Case {
    const char* what;
    const char* typed;
    int number;
  };
  const Case kCases[] = {
      {"no such file", "MISSING\r", 2},
      {"no such directory", "nowhere/T\r", 3},
      {"a file where a directory should be", "PLAIN.DAT/T\r", 3},
      {"a directory of that name", "D\r", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("PLAIN.DAT", kSmallRun);
    std::filesystem::create_directory(dir.File("D.DAT"));
    RunOutcome outcome = RunPiped(dir.path(), c.typed);
    ExpectRuntimeError(c.number, outcome);
    ExpectNoReports(dir, "MISSING");
    ExpectNoReports(dir, "D");
    EXPECT_EQ(kSmallRun, dir.ReadFile("PLAIN.DAT"));
  }
}

TEST(OpeningTheResultsFile, UnreadableFileIsAccessDenied) {
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  ASSERT_EQ(0, ::chmod(dir.File("T.DAT").c_str(), 0));
  // As root the run drops to an unprivileged user; the directory must let
  // that user in and create files.
  ASSERT_EQ(0, ::chmod(dir.path().c_str(), 0777));
  RunOutcome outcome = RunPiped(dir.path(), "T\r", {.asUnprivilegedUser = true});
  ExpectRuntimeError(5, outcome);
  ExpectNoReports(dir, "T");
  ::chmod(dir.File("T.DAT").c_str(), 0644);
  EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
}

// A report that cannot be created (a directory of its name) or written (on
// a full device): the reports before it stay complete, the ones after it
// are not made.
TEST(WritingAReport, AFailedReportStopsTheRunAtThatReport) {
  const ReportsRun complete = ReportsOfCompleteRun();
  enum class Fault { kDirectory, kFullDevice };
  for (Fault fault : {Fault::kDirectory, Fault::kFullDevice}) {
    for (int failing = 0; failing < 3; ++failing) {
      SCOPED_TRACE((fault == Fault::kDirectory ? "directory " : "full device ") +
                   kReportExtensions[failing]);
      TempDir dir;
      dir.WriteFile("T.DAT", kSmallRun);
      const std::string report = dir.File("T" + kReportExtensions[failing]);
      if (fault == Fault::kDirectory) {
        std::filesystem::create_directory(report);
      } else {
        std::filesystem::create_symlink("/dev/full", report);
      }
      ExpectRuntimeError(fault == Fault::kDirectory ? 5 : 101, RunPiped(dir.path(), "T\r"));
      for (int before = 0; before < failing; ++before) {
        EXPECT_EQ(complete.Report(kReportExtensions[before]),
                  dir.ReadFile("T" + kReportExtensions[before]));
      }
      for (int after = failing + 1; after < 3; ++after) {
        EXPECT_FALSE(dir.Exists("T" + kReportExtensions[after]));
      }
      EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
    }
  }
}

TEST(WritingAReport, AFullDiskKeepsTheWholeBlocksWritten) {
  const ReportsRun complete = ReportsOfCompleteRun();
  ASSERT_GT(complete.par.size(), 3 * 128u);
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  // The file system takes two blocks of the game evaluation and no more.
  RunOutcome outcome = RunPiped(dir.path(), "T\r", {.maxFileSize = 2 * 128});
  ExpectRuntimeError(101, outcome);
  EXPECT_EQ(complete.par.substr(0, 2 * 128), dir.ReadFile("T.PAR"));
  EXPECT_FALSE(dir.Exists("T.LST"));
  EXPECT_FALSE(dir.Exists("T.HTM"));
  EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
}

TEST(WritingAReport, ABlockThatDoesNotFitWholeIsTakenBack) {
  const ReportsRun complete = ReportsOfCompleteRun();
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  // Room for two blocks and part of a third: the part is not kept.
  RunOutcome outcome = RunPiped(dir.path(), "T\r", {.maxFileSize = 2 * 128 + 50});
  ExpectRuntimeError(101, outcome);
  EXPECT_EQ(complete.par.substr(0, 2 * 128), dir.ReadFile("T.PAR"));
  EXPECT_FALSE(dir.Exists("T.LST"));
}

TEST(CompleteRun, ReplacesExistingReports) {
  const ReportsRun complete = ReportsOfCompleteRun();
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  const std::string old(5000, 'x');
  dir.WriteFile("T.PAR", old);
  dir.WriteFile("T.LST", old);
  dir.WriteFile("T.HTM", old);
  EXPECT_EQ(0, RunPiped(dir.path(), "T\r").exitCode);
  EXPECT_EQ(complete.par, dir.ReadFile("T.PAR"));
  EXPECT_EQ(complete.lst, dir.ReadFile("T.LST"));
  EXPECT_EQ(complete.htm, dir.ReadFile("T.HTM"));
}

}  // namespace
