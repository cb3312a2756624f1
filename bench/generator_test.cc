// The generated files are valid results files of the shape asked for: the
// program's own reader takes them in, and they sit at the limits they claim.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/base_name_prompt.h"
#include "console/console.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "data/tournament.h"
#include "results_generator.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

// Lines of a file with CR LF ends; false when a line ends any other way.
bool SplitLines(const std::string& bytes, std::vector<std::string>& lines) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t cr = bytes.find('\r', start);
    if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') return false;
    std::string line = bytes.substr(start, cr - start);
    if (line.find('\n') != std::string::npos) return false;
    lines.push_back(line);
    start = cr + 2;
  }
  return true;
}

// What the file holds, read by the format's rules for well-formed files.
struct Census {
  int games = 0;
  int results = 0;
  int smallGames = 0;   // three to eight results
  int largestGame = 0;
  int smallestGame = 1000;
  std::map<std::string, int> timesPlayed;   // by name as stored
  bool positivePoints = true;
  bool distinctInGame = true;
  bool fillersBlank = true;
};

Census Count(const std::vector<std::string>& lines) {
  Census c;
  std::size_t i = 0;
  auto next = [&]() -> const std::string& {
    while (lines[i][0] == '*') ++i;
    return lines[i++];
  };
  auto dataLeft = [&] {
    while (i < lines.size() && lines[i][0] == '*') ++i;
    return i < lines.size();
  };
  while (dataLeft()) {
    const std::string& title = next();
    c.fillersBlank &= title[0] == ' ';
    const std::string& countLine = next();
    int n = std::stoi(countLine.substr(1));
    ++c.games;
    c.results += n;
    c.smallGames += n >= 3 && n <= 8;
    c.largestGame = std::max(c.largestGame, n);
    c.smallestGame = std::min(c.smallestGame, n);
    std::set<std::string> inGame;
    for (int k = 0; k < n; ++k) {
      const std::string& line = next();
      c.fillersBlank &= line[0] == ' ';
      std::size_t blank = line.find(' ', 1);
      c.positivePoints &= std::stoi(line.substr(1, blank - 1)) > 0;
      std::string name = line.substr(blank);
      c.distinctInGame &= inGame.insert(name).second;
      ++c.timesPlayed[name];
    }
  }
  return c;
}

TEST(GenerateResults, PresetsSitAtTheirLimits) {
  for (const char* preset : {"small", "medium", "maximal"}) {
    SCOPED_TRACE(preset);
    TournamentShape shape = *PresetShape(preset);
    ASSERT_EQ("", ShapeProblem(shape));
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitLines(GenerateResults(shape, 1), lines));
    Census c = Count(lines);
    EXPECT_EQ(shape.games, c.games);
    EXPECT_EQ(shape.results, c.results);
    EXPECT_EQ(static_cast<std::size_t>(shape.players), c.timesPlayed.size());
    std::size_t pool = 0;
    for (const auto& [name, times] : c.timesPlayed) {
      EXPECT_LE(name.size(), 50u) << name;
      EXPECT_EQ(' ', name[0]);
      pool += name.size();
    }
    EXPECT_EQ(static_cast<std::size_t>(shape.namePool), pool);
    EXPECT_GE(c.smallestGame, 2);
    EXPECT_LE(c.largestGame, 100);
    EXPECT_GT(c.smallGames * 2, c.games) << "mostly three to eight players";
    EXPECT_TRUE(c.positivePoints);
    EXPECT_TRUE(c.distinctInGame);
    EXPECT_TRUE(c.fillersBlank);
  }
  TournamentShape maximal = *PresetShape("maximal");
  EXPECT_EQ(5000, maximal.players);
  EXPECT_EQ(2000, maximal.games);
  EXPECT_EQ(32767, maximal.results);
  EXPECT_EQ(60000, maximal.namePool);
}

TEST(GenerateResults, StrongerPlayersScoreMore) {
  // Over many games, the points of the players who come out on top of a
  // game on average must lie well above those at the bottom; checked via
  // the order of the results, which is best first.
  std::vector<std::string> lines;
  ASSERT_TRUE(SplitLines(GenerateResults(*PresetShape("medium"), 3), lines));
  std::map<std::string, std::pair<long, long>> firstAndLast;  // wins, last places
  std::size_t i = 0;
  while (i < lines.size()) {
    if (lines[i][0] == '*') { ++i; continue; }
    int n = std::stoi(lines[i + 1].substr(1));
    i += 2;
    for (int k = 0; k < n; ++k, ++i) {
      std::string name = lines[i].substr(lines[i].find(' ', 1));
      if (k == 0) ++firstAndLast[name].first;
      if (k == n - 1) ++firstAndLast[name].second;
    }
  }
  // Players who won often rarely come last: with pure chance the two would
  // be independent.
  long winnersLast = 0, winnersWins = 0;
  for (const auto& [name, counts] : firstAndLast) {
    if (counts.first >= 3) {
      winnersWins += counts.first;
      winnersLast += counts.second;
    }
  }
  ASSERT_GT(winnersWins, 0);
  EXPECT_LT(winnersLast * 3, winnersWins);
}

TEST(GenerateResults, SameSeedSameBytes) {
  TournamentShape shape = *PresetShape("small");
  EXPECT_EQ(GenerateResults(shape, 5), GenerateResults(shape, 5));
  EXPECT_NE(GenerateResults(shape, 5), GenerateResults(shape, 6));
}

TEST(GenerateResults, ShapesBeyondTheFormatAreRefused) {
  struct Case {
    TournamentShape shape;
    bool valid;
  };
  const Case kCases[] = {
      {{5000, 2000, 32767, 60000}, true},
      {{5001, 2000, 32767, 60000}, false},   // too many names
      {{5000, 2001, 32767, 60000}, false},   // too many games
      {{5000, 2000, 32768, 60000}, false},   // too many results
      {{5000, 2000, 32767, 60001}, false},   // pool overflows
      {{100, 10, 99, 1200}, false},          // a player without a game
      {{100, 60, 110, 1200}, false},         // a game with one result
      {{50, 10, 501, 600}, false},           // a game beyond 50 distinct players
      {{100, 10, 1000, 1200}, true},         // every game at 100
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.shape.players) + " " + std::to_string(c.shape.games) +
                 " " + std::to_string(c.shape.results) + " " + std::to_string(c.shape.namePool));
    EXPECT_EQ(c.valid, ShapeProblem(c.shape).empty());
  }
  // The largest game possible in every slot still comes out exact.
  std::vector<std::string> lines;
  ASSERT_TRUE(SplitLines(GenerateResults({100, 10, 1000, 1200}, 2), lines));
  Census c = Count(lines);
  EXPECT_EQ(100, c.smallestGame);
  EXPECT_EQ(1000, c.results);
}

// --- The program's reader on the maximal file ------------------------------

TEST(GenerateResults, ReaderTakesTheMaximalFile) {
  FakeFileSystem files;  // in place while it lives
  files.Put("MAX.DAT", GenerateResults(*PresetShape("maximal"), 1));
  FakeTerminal keys = FakeTerminal::Typing("MAX\r");
  Console console(keys);
  SetConsole(&console);
  const std::unique_ptr<Tournament> t = NewTournament();
  EXPECT_EQ(0, RuntimeErrorOf([&] { ReadResultsFile(files, AskBaseName(), *t); }));
  SetConsole(nullptr);
  EXPECT_TRUE(files.Created().empty()) << "the reader creates no file";
  EXPECT_EQ(5000, t->playerCount);
  EXPECT_EQ(2000, t->gameCount);
  EXPECT_EQ(60000, t->names.poolFill());
  int results = 0;
  for (int g = 1; g <= t->gameCount; ++g) results += t->GameAt(g).resultCount;
  EXPECT_EQ(32767, results);
}

}  // namespace
