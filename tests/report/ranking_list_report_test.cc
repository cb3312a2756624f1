// The ranking list as plain text, byte for byte, over players built in
// memory and an in-memory file system; and how the three reports behave in
// their order when one of them fails.
#include "report/ranking_list_report.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "report/game_evaluation_report.h"
#include "report/html_ranking_list.h"
#include "report/report_test.h"
#include "support/fake_file_system.h"
#include "support/report_heads.h"
#include "support/runtime_error_of.h"

namespace {

const char kExampleLines[] =
    "   1.) Spieler A......................   12.5000   6.2500    2 / 0.750   4.6875\r\n"
    "   2.) Spieler B......................    9.0000   2.2500    4 / 1.000   2.2500\r\n";

// The numbers of the first example line, behind the dots.
const std::string kExampleNumbers = "   12.5000   6.2500    2 / 0.750   4.6875";

class RankingListReportTest : public ReportTest {
 protected:
  void AddExamplePlayers() {
    AddPlayer({" Spieler A", 12.5, 2, 0.75, 4.6875});
    AddPlayer({" Spieler B", 9, 4, 1, 2.25});
  }
};

TEST_F(RankingListReportTest, WritesTheHeadAndOneLinePerPlace) {
  AddExamplePlayers();
  WriteRankingList();
  EXPECT_EQ(std::string(kRankingListHead) + kExampleLines, fs.Contents("T.LST"));
  EXPECT_TRUE(fs.Closed("T.LST"));
  EXPECT_FALSE(reportFile.IsOpen());
}

TEST_F(RankingListReportTest, NoPlayersGiveTheHeadAlone) {
  WriteRankingList();
  EXPECT_EQ(kRankingListHead, fs.Contents("T.LST"));
  EXPECT_TRUE(fs.Closed("T.LST"));
}

TEST_F(RankingListReportTest, ShowsItsMessageOnRow20) {
  WriteRankingList();
  const Screen& screen = TheConsole().screen();
  EXPECT_EQ(" Ausgeben der Rangliste aller Spieler", screen.Row(20));
  EXPECT_EQ(38, screen.cursorColumn());
  EXPECT_EQ(20, screen.cursorRow());
}

// After the sort the record in a place names its player through nameId,
// which need not be the place.
TEST_F(RankingListReportTest, NamesComeThroughNameId) {
  AddExamplePlayers();
  std::swap(*t().players[1], *t().players[2]);
  WriteRankingList();
  EXPECT_EQ(std::string(kRankingListHead) +
                "   1.) Spieler B......................    9.0000   2.2500    4 / 1.000   2.2500\r\n"
                "   2.) Spieler A......................   12.5000   6.2500    2 / 0.750   4.6875\r\n",
            fs.Contents("T.LST"));
}

TEST_F(RankingListReportTest, NamesAreFollowedByDotsUpTo32Columns) {
  struct Case {
    std::size_t length;
    std::size_t dots;
    std::size_t lineLength;  // without CR LF
  };
  const Case kCases[] = {
      {0, 32, 79}, {1, 31, 79}, {31, 1, 79}, {32, 0, 79}, {33, 0, 80}, {50, 0, 97},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    StartReportTournament();
    const std::string name(c.length, 'N');
    AddPlayer({name, 12.5, 2, 0.75, 4.6875});
    WriteRankingList();
    const std::string line = "   1.)" + name + std::string(c.dots, '.') + kExampleNumbers;
    EXPECT_EQ(c.lineLength, line.size());
    EXPECT_EQ(kRankingListHead + line + "\r\n", fs.Contents("T.LST"));
  }
}

TEST_F(RankingListReportTest, WideNumbersWidenTheirFields) {
  struct Case {
    const char* what;
    RankedPlayer player;
    const char* numbers;
  };
  const Case kCases[] = {
      {"absolute of six digits", {" X", 123456.5, 2, 0.75, 4.6875},
       "123456.500061728.2500    2 / 0.750   4.6875"},
      {"games fill their field", {" X", 20000, 10000, 1, 2},
       "20000.0000   2.000010000 / 1.000   2.0000"},
      {"negative rating beyond its width", {" X", 12.5, 2, 0.75, -12345.75},
       "   12.5000   6.2500    2 / 0.750-12345.7500"},
      {"factor of four digits", {" X", 12.5, 2, 1000.25, 4.6875},
       "   12.5000   6.2500    2 /1000.250   4.6875"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    StartReportTournament();
    AddPlayer(c.player);
    WriteRankingList();
    EXPECT_EQ(kRankingListHead + ("   1.) X" + std::string(30, '.')) + c.numbers + "\r\n",
              fs.Contents("T.LST"));
  }
}

TEST_F(RankingListReportTest, ReplacesAnExistingFile) {
  fs.Put("T.LST", std::string(5000, 'x'));
  AddExamplePlayers();
  WriteRankingList();
  EXPECT_EQ(std::string(kRankingListHead) + kExampleLines, fs.Contents("T.LST"));
}

TEST_F(RankingListReportTest, PlaceIndicesAreChecked) {
  reportFile.Create("T.LST");
  for (int16_t place : {int16_t{0}, int16_t{-1}, int16_t{5001}, int16_t{32767}}) {
    SCOPED_TRACE(place);
    EXPECT_EQ(201, RuntimeErrorOf([this, place] { WriteRankingLine(place); }));
  }
  // The bound is the table's, not the count of players.
  t().players[5000] = NewPlayerRecord(t().memory);
  t().players[5000]->nameId = 1;
  t().players[5000]->gamesPlayed = 1;
  AddPlayer({" A", 1, 1, 1, 1});
  EXPECT_EQ(0, RuntimeErrorOf([this] { WriteRankingLine(5000); }));
}

TEST_F(RankingListReportTest, AFailedReportStopsTheReportsAfterIt) {
  for (int i = 0; i < 8; ++i) {
    AddPlayer({" Spieler " + std::to_string(i), 12.5, 2, 0.75, 4.6875});
  }
  WriteReportsInOrder();
  const std::string completePar = fs.Contents("T.PAR");
  const std::string completeLst = fs.Contents("T.LST");
  ASSERT_GT(completeLst.size(), 3 * TextFile::kBufferSize);
  ASSERT_LT(completePar.size(), 2 * TextFile::kBufferSize);
  {
    SCOPED_TRACE("the ranking list cannot be created");
    FakeFileSystem failing;
    failing.FailCreate("T.LST", 5);
    EXPECT_EQ(5, RuntimeErrorOf([this] { WriteReportsInOrder(); }));
    reportFile.Abandon();
    EXPECT_EQ(completePar, failing.Contents("T.PAR"));
    EXPECT_TRUE(failing.Closed("T.PAR"));
    EXPECT_FALSE(failing.Exists("T.LST"));
    EXPECT_FALSE(failing.Exists("T.HTM"));
  }
  {
    SCOPED_TRACE("the disk fills while the ranking list is written");
    FakeFileSystem failing;
    failing.FailWritesAfter(2 * TextFile::kBufferSize);
    EXPECT_EQ(101, RuntimeErrorOf([this] { WriteReportsInOrder(); }));
    reportFile.Abandon();
    EXPECT_EQ(completePar, failing.Contents("T.PAR"));
    EXPECT_EQ(completeLst.substr(0, 2 * TextFile::kBufferSize), failing.Contents("T.LST"));
    EXPECT_FALSE(failing.Closed("T.LST"));
    EXPECT_FALSE(failing.Exists("T.HTM"));
  }
}

// Each report is created under the whole joined name, so that a long base
// name keeps the extensions apart; only the 255-character bound cuts.
TEST_F(RankingListReportTest, ReportsAreNamedByTheWholeJoinedName) {
  for (std::size_t baseLength : {1, 76, 79, 251}) {
    SCOPED_TRACE(baseLength);
    FakeFileSystem names;
    baseName = std::string(baseLength, 'b');
    WriteReportsInOrder();
    const std::vector<std::string> expected = {baseName + ".PAR", baseName + ".LST",
                                               baseName + ".HTM"};
    EXPECT_EQ(expected, names.Created());
  }
}

// A name that cannot hold its whole extension is never cut to another
// file's name: the first report stops the run, and nothing is created.
TEST_F(RankingListReportTest, ABaseNameTooLongForTheExtensionCreatesNothing) {
  for (std::size_t baseLength : {252, 253, 255}) {
    SCOPED_TRACE(baseLength);
    FakeFileSystem names;
    baseName = std::string(baseLength, 'b');
    EXPECT_EQ(2, RuntimeErrorOf([this] { WriteReportsInOrder(); }));
    EXPECT_TRUE(names.Created().empty());
  }
}

}  // namespace
