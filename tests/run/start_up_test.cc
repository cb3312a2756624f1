// Start-up: everything a run keeps is back to what the program starts with,
// whatever an earlier run in the same process left.
#include "rating/iteration.h"
#include "run/run_sequence.h"

#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/text_file.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "rating/strengths.h"
#include "support/fake_file_system.h"

namespace {

TEST(StartUp, ResetsEverythingARunKeeps) {
  FakeFileSystem files;
  // What a run leaves behind.
  RegisterPlayer(" A");
  RegisterPlayer(" B");
  games[1] = NewGameRecord();
  gameCount = 1;
  baseName = "T";
  lineStarted = true;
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
  EXPECT_FALSE(lineStarted);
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
  StartUp();
}

}  // namespace
