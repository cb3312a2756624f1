// The game evaluation report, byte for byte, over tournaments built in
// memory and an in-memory file system.
#include "report/game_evaluation_report.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "report/report_test.h"
#include "support/fake_file_system.h"
#include "support/report_heads.h"
#include "support/runtime_error_of.h"

namespace {

// The block of a game titled Partie 1 with two results.
const char kExampleBlock[] =
    "\r\n"
    "       Partie 1\r\n"
    "       Partieniveau:             100.0 %\r\n"
    "       Referenzwert:              24.0\r\n"
    "       Relativer Spielwert:       87.5 %\r\n"
    "\r\n"
    "                                       Punkte  lok.Wert  subj.Niveau  RL-Punkte\r\n"
    "  1.)  Spieler A......................     30   125.0 %    0.87500     1.09375\r\n"
    "  2.)  Spieler B......................     18    75.0 %    1.12500     0.84375\r\n"
    "\r\n";

// The numbers of the first result line of the example, behind the dots.
const std::string kExampleNumbers = "     30   125.0 %    0.87500     1.09375";

// One result line as a test states it. The RL-Punkte column has no member here because the report
// derives it as localValue times subjectiveLevel: 1.25 * 0.875 gives 1.09375.
struct Result {
  std::string name;
  int32_t points;
  // A fraction, printed as a percentage: 1.25 becomes 125.0 %.
  Real localValue;
  Real subjectiveLevel;
};

class GameEvaluationReportTest : public ReportTest {
 protected:
  GameRecord& AddGame(std::string_view title, Real gameLevel, Real referenceValue,
                      Real relativeGameValue, std::initializer_list<Result> results) {
    GameRecord* game = NewGameRecord(t().memory);
    t().games[++t().gameCount] = game;
    game->title.Assign(title, t().memory, t().Encoding());
    game->gameLevel = gameLevel;
    game->referenceValue = referenceValue;
    game->relativeGameValue = relativeGameValue;
    for (const Result& r : results) {
      t().RegisterPlayer(r.name);
      ResultRecord* result = NewResultRecord(t().memory);
      result->playerId = t().names.FindName(r.name);
      result->points = r.points;
      result->localValue = r.localValue;
      result->subjectiveLevel = r.subjectiveLevel;
      game->results[++game->resultCount] = result;
    }
    return *game;
  }

  void AddExampleGame() {
    // The names begin with a blank. With the one the report writes after the number, two blanks
    // stand between "1.)" and the name.
    AddGame("Partie 1", 1, 24, 0.875,
            {{" Spieler A", 30, 1.25, 0.875}, {" Spieler B", 18, 0.75, 1.125}});
  }
};

TEST_F(GameEvaluationReportTest, WritesTheHeadAndOneBlockPerGame) {
  AddExampleGame();
  // A game without results keeps its head lines and the closing empty line.
  AddGame("", 1, 24, 0.875, {});
  WriteGameEvaluationReport();
  // The empty title still gets its line, made of the seven blanks of the indent.
  const std::string emptyBlock =
      "\r\n"
      "       \r\n"
      "       Partieniveau:             100.0 %\r\n"
      "       Referenzwert:              24.0\r\n"
      "       Relativer Spielwert:       87.5 %\r\n"
      "\r\n"
      "                                       Punkte  lok.Wert  subj.Niveau  RL-Punkte\r\n"
      "\r\n";
  EXPECT_EQ(std::string(kGameEvaluationHead) + kExampleBlock + emptyBlock, fs.Contents("T.PAR"));
  EXPECT_TRUE(fs.Closed("T.PAR"));
  EXPECT_FALSE(reportFile.IsOpen());
}

TEST_F(GameEvaluationReportTest, NoGamesGiveTheHeadAlone) {
  WriteGameEvaluationReport();
  EXPECT_EQ(kGameEvaluationHead, fs.Contents("T.PAR"));
  EXPECT_TRUE(fs.Closed("T.PAR"));
}

TEST_F(GameEvaluationReportTest, ShowsItsMessageOnRow18) {
  WriteGameEvaluationReport();
  const Screen& screen = TheConsole().screen();
  EXPECT_EQ(" Ausgabe der Liste der Partie-Bewertungen", screen.Row(18));
  // The message has 41 characters, so the cursor rests in the column right behind it.
  EXPECT_EQ(42, screen.cursorColumn());
  EXPECT_EQ(18, screen.cursorRow());
}

TEST_F(GameEvaluationReportTest, NamesAreFollowedByDotsUpTo32Columns) {
  struct Case {
    std::size_t length;
    std::size_t dots;
    // Six columns for the number, the name with its dots, and 40 for the values: 6 + 32 + 40 = 78.
    // A name of 33 has no dots and pushes the line to 79.
    std::size_t lineLength;  // without CR LF
  };
  const Case kCases[] = {
      {0, 32, 78}, {1, 31, 78}, {31, 1, 78}, {32, 0, 78}, {33, 0, 79}, {50, 0, 96},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    StartReportTournament();
    const std::string name(c.length, 'N');
    AddGame("Partie 1", 1, 24, 0.875, {{name, 30, 1.25, 0.875}});
    WriteGameEvaluationReport();
    const std::string line =
        "  1.) " + name + std::string(c.dots, '.') + kExampleNumbers;
    EXPECT_EQ(c.lineLength, line.size());
    const std::string report = fs.Contents("T.PAR");
    // Searching with the column heads in front and the empty line behind proves that this is the
    // game's only result line and that it is neither cut nor wrapped.
    EXPECT_NE(std::string::npos, report.find("RL-Punkte\r\n" + line + "\r\n\r\n"))
        << report;
  }
}

// A number too long for its field is written whole and shifts the rest of the line. The blanks
// between columns belong to the fields, so neighbours can touch: 12345.5 prints as 1234550.0 %
// directly behind the points.
TEST_F(GameEvaluationReportTest, WideNumbersWidenTheirFields) {
  struct Case {
    const char* what;
    Result result;
    const char* numbers;
  };
  const Case kCases[] = {
      {"eight-character points", {" X", -1234567, 1.25, 0.875},
       "-1234567   125.0 %    0.87500     1.09375"},
      {"every real wider than its field", {" X", 30, 12345.5, 100000.5},
       "     301234550.0 %100000.500001234556172.75000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    StartReportTournament();
    AddGame("Partie 1", 1, 24, 0.875, {c.result});
    WriteGameEvaluationReport();
    // " X" takes two of the 32 name columns, which leaves 30 dots.
    const std::string line = "  1.)  X" + std::string(30, '.') + c.numbers + "\r\n";
    const std::string report = fs.Contents("T.PAR");
    EXPECT_NE(std::string::npos, report.find("RL-Punkte\r\n" + line)) << report;
  }
}

TEST_F(GameEvaluationReportTest, WidensTheGameValuesToo) {
  // The reference value lies exactly between two tenths and is rounded away from zero:
  // -98765432.25 prints as -98765432.3.
  AddGame("Partie 1", 1234567.5, -98765432.25, -0.5, {});
  WriteGameEvaluationReport();
  const std::string report = fs.Contents("T.PAR");
  EXPECT_NE(std::string::npos,
            report.find("       Partieniveau:        123456750.0 %\r\n"
                        "       Referenzwert:        -98765432.3\r\n"
                        "       Relativer Spielwert:      -50.0 %\r\n"))
      << report;
}

TEST_F(GameEvaluationReportTest, ReplacesAnExistingFile) {
  // The old content is long, so that any x left behind the new report would fail the comparison.
  fs.Put("T.PAR", std::string(5000, 'x'));
  AddExampleGame();
  WriteGameEvaluationReport();
  EXPECT_EQ(std::string(kGameEvaluationHead) + kExampleBlock, fs.Contents("T.PAR"));
}

TEST_F(GameEvaluationReportTest, AFailedWriteKeepsTheWholeBlocksWritten) {
  AddExampleGame();
  AddExampleGame();
  WriteGameEvaluationReport();
  const std::string complete = fs.Contents("T.PAR");
  ASSERT_GT(complete.size(), 3 * TextFile::kBufferSize);

  fs.FailWritesAfter(2 * TextFile::kBufferSize);
  EXPECT_EQ(101, RuntimeErrorOf([this] { WriteGameEvaluationReport(); }));
  EXPECT_EQ(complete.substr(0, 2 * TextFile::kBufferSize), fs.Contents("T.PAR"));
  EXPECT_FALSE(fs.Closed("T.PAR"));
}

TEST_F(GameEvaluationReportTest, AFileThatCannotBeCreatedStopsTheReport) {
  fs.FailCreate("T.PAR", 5);
  EXPECT_EQ(5, RuntimeErrorOf([this] { WriteGameEvaluationReport(); }));
  EXPECT_FALSE(fs.Exists("T.PAR"));
  EXPECT_FALSE(reportFile.IsOpen());
}

TEST_F(GameEvaluationReportTest, GameAndResultIndicesAreChecked) {
  reportFile.Create("T.PAR");
  for (int16_t game : {int16_t{0}, int16_t{-1}, int16_t{2001}, int16_t{32767}}) {
    SCOPED_TRACE(game);
    EXPECT_EQ(201, RuntimeErrorOf([this, game] { WriteGameEvaluation(game); }));
  }
  // The bound is the table's, not the count of games read.
  t().games[2000] = NewGameRecord(t().memory);
  EXPECT_EQ(0, RuntimeErrorOf([this] { WriteGameEvaluation(2000); }));

  // A game claims more results than a game can hold.
  GameRecord& crowded = AddGame("Partie 1", 1, 24, 0.875, {{" A", 30, 1.25, 0.875}});
  for (int r = 2; r <= kMaxResults; ++r) crowded.results[r] = crowded.results[1];
  crowded.resultCount = kMaxResults + 1;
  EXPECT_EQ(201, RuntimeErrorOf([this] { WriteGameEvaluation(1); }));
}

}  // namespace
