// The fixed-point iteration: the complete small run with its deviations,
// cycles, levels and ranking list values; a run that converges at once; and
// one that never converges and stops with 215 after 32767 cycles.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/console.h"
#include "rating/final_rating.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "support/piped_run.h"
#include "support/runtime_error_of.h"
#include "support/test_files.h"
#include "support/tournament_builder.h"

namespace {

class IterationTest : public TournamentTest {
 protected:
  void SetUp() override {
    TheConsole().ClearScreen();
    state.passNumber = -1;
  }
  static const Screen& screen() { return TheConsole().screen(); }

  // The results file of the small run, built in memory.
  void BuildSmallRun() {
    BuildTournament({{{30, " A"}, {20, " B"}, {10, " C"}}, {{25, " B"}, {15, " C"}}});
  }

  // The main sequence up to the iteration, which makes the first pass.
  void ComputeUpToIteration() {
    ComputeReferenceValues(t());
    ComputeRelativeResults(t());
  }

  // The same and the first pass, for the phases called one by one.
  void ComputeUpToFirstCycle() {
    ComputeUpToIteration();
    ComputeStrengthPass(t());
  }

  // Where the iteration stands.
  IterationState state;
};

TEST_F(IterationTest, SmallRunStepByStep) {
  BuildSmallRun();
  ComputeUpToFirstCycle();
  std::vector<Real> deviations;
  while (!FixedPointReached(t(), state.deviation)) {
    deviations.push_back(state.deviation);
    ASSERT_LT(deviations.size(), 100u);
    ComputeLevelStep(t());
    ComputeStrengthPass(t());
  }
  deviations.push_back(state.deviation);
  ASSERT_EQ(25u, deviations.size());  // the tests before cycles 1 to 24, and the last
  EXPECT_EQ(3.90625L, deviations[0]);
  // Cycle 1 gives 1.3125, 0.921875 and 0.75: changes -3/16, -13/64, 1/8.
  EXPECT_EQ(0.092041015625L, deviations[1]);
  EXPECT_NEAR(0.02564462L, deviations[2], 0.5e-8L);
  EXPECT_NEAR(1.6e-8L, deviations[23], 0.05e-8L);
  EXPECT_NEAR(8.1e-9L, deviations[24], 0.05e-9L);
  EXPECT_GT(deviations[23], convergenceThreshold);
  for (size_t i = 1; i < deviations.size(); ++i) {
    EXPECT_LT(deviations[i], deviations[i - 1]) << i;
  }
}

// Values as the ranking list prints them: 4 decimals, the factor with 3.
struct PrintedLine {
  const char* name;
  Real absolute, strength;
  int16_t gamesPlayed;
  Real participationFactor, rating;
};

TEST_F(IterationTest, SmallRunComplete) {
  BuildSmallRun();
  ComputeUpToIteration();
  RunIteration(t(), state);
  EXPECT_EQ(24, state.passNumber);
  EXPECT_EQ(" Iteration unter Verwendung der Partie-Niveaus:", screen().Row(14));
  EXPECT_EQ(std::string(19, ' ') + "Durchgang Nr. 24", screen().Row(15));
  EXPECT_EQ(std::string(19, ' ') + "Abweichung vom Fixpunkt:    0.00000001", screen().Row(16));
  EXPECT_EQ(58, screen().cursorColumn());
  EXPECT_EQ(16, screen().cursorRow());
  EXPECT_LE(state.deviation, convergenceThreshold);

  // Levels of the step before the last pass, as the evaluation prints them.
  EXPECT_NEAR(1.069L, t().games[1]->gameLevel, 0.0005L);
  EXPECT_NEAR(0.896L, t().games[2]->gameLevel, 0.0005L);
  EXPECT_EQ(20, t().games[1]->referenceValue);
  EXPECT_EQ(20, t().games[2]->referenceValue);
  EXPECT_EQ(1, t().games[1]->relativeGameValue);
  EXPECT_EQ(1, t().games[2]->relativeGameValue);

  ComputeFinalRatings(t());
  SortRankingList(t());
  const PrintedLine kLines[] = {
      {" A", 1.3446L, 1.3446L, 1, 0.6L, 0.8067L},
      {" B", 2.0020L, 1.0010L, 2, 0.75L, 0.7507L},
      {" C", 1.4065L, 0.7033L, 2, 0.75L, 0.5274L},
  };
  for (int place = 1; place <= 3; ++place) {
    const PrintedLine& line = kLines[place - 1];
    const PlayerRecord& player = *t().players[place];
    SCOPED_TRACE(line.name);
    EXPECT_EQ(line.name, t().names.GetName(player.nameId));
    EXPECT_NEAR(line.absolute, player.absolute, 0.00005L);
    EXPECT_NEAR(line.strength, player.absolute / player.gamesPlayed, 0.00005L);
    EXPECT_EQ(player.absolute / player.gamesPlayed, player.strength);
    EXPECT_EQ(line.gamesPlayed, player.gamesPlayed);
    EXPECT_NEAR(line.participationFactor, player.participationFactor, 0.0005L);
    EXPECT_NEAR(line.rating, player.rating, 0.00005L);
  }
}

// RunIteration makes the same cycles as the phases called one by one.
TEST_F(IterationTest, RunIterationMatchesTheStepsToTheLastBit) {
  BuildSmallRun();
  ComputeUpToFirstCycle();
  int cycles = 0;
  while (!FixedPointReached(t(), state.deviation)) {
    ++cycles;
    ComputeLevelStep(t());
    ComputeStrengthPass(t());
  }
  std::vector<Real> stepped;
  for (int player = 1; player <= t().playerCount; ++player) {
    stepped.push_back(t().players[player]->strength);
    stepped.push_back(t().players[player]->previousStrength);
  }
  for (int game = 1; game <= t().gameCount; ++game) {
    stepped.push_back(t().games[game]->gameLevel);
    for (int i = 1; i <= t().games[game]->resultCount; ++i) {
      stepped.push_back(t().games[game]->results[i]->subjectiveLevel);
    }
  }

  BuildSmallRun();
  ComputeUpToIteration();
  RunIteration(t(), state);
  EXPECT_EQ(cycles, state.passNumber);
  size_t k = 0;
  for (int player = 1; player <= t().playerCount; ++player) {
    EXPECT_EQ(stepped[k++], t().players[player]->strength);
    EXPECT_EQ(stepped[k++], t().players[player]->previousStrength);
  }
  for (int game = 1; game <= t().gameCount; ++game) {
    EXPECT_EQ(stepped[k++], t().games[game]->gameLevel);
    for (int i = 1; i <= t().games[game]->resultCount; ++i) {
      EXPECT_EQ(stepped[k++], t().games[game]->results[i]->subjectiveLevel);
    }
  }
}

// A measurement may be told when the iteration starts and ends: after the
// start the iteration's message is not yet shown, at the end every cycle
// has run.
std::vector<std::string> observed;
void RecordIteration(bool ended, const Tournament&, const IterationState& state) {
  observed.push_back((ended ? "end " : "start ") + std::to_string(state.passNumber) + " " +
                     TheConsole().screen().Row(14));
}

TEST_F(IterationTest, AnObserverSeesTheIterationStartAndEnd) {
  BuildSmallRun();
  ComputeUpToIteration();
  observed.clear();
  SetIterationObserver(RecordIteration);
  RunIteration(t(), state);
  SetIterationObserver(nullptr);
  const std::vector<std::string> expected = {
      "start -1 ", "end 24  Iteration unter Verwendung der Partie-Niveaus:"};
  EXPECT_EQ(expected, observed);
  // Without an observer nothing is told.
  BuildSmallRun();
  ComputeUpToIteration();
  RunIteration(t(), state);
  EXPECT_EQ(2u, observed.size());
}

TEST_F(IterationTest, NoGamesConvergeAtOnce) {
  ComputeUpToIteration();
  RunIteration(t(), state);
  EXPECT_EQ(0, state.passNumber);
  EXPECT_EQ("", screen().Row(15));
  EXPECT_EQ(std::string(19, ' ') + "Abweichung vom Fixpunkt:    0.00000000", screen().Row(16));
}

// Every player's local values cancel: all first-pass strengths are 0.
// No level step runs; the relative game values are those a step gives.
TEST_F(IterationTest, ZeroStrengthsConvergeBeforeAnyLevelStep) {
  BuildTournament({{{-3, " X"}, {5, " Y"}, {-3, " Z"}}, {{-5, " Y"}, {3, " X"}, {3, " Z"}}});
  ComputeUpToIteration();
  RunIteration(t(), state);
  for (int player = 1; player <= t().playerCount; ++player) {
    ASSERT_EQ(0, t().players[player]->strength);
  }
  EXPECT_EQ(0, state.passNumber);
  EXPECT_EQ("", screen().Row(15));
  EXPECT_EQ(0, state.deviation);
  for (int game = 1; game <= 2; ++game) {
    EXPECT_EQ(1, t().games[game]->gameLevel);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(1, t().games[game]->results[i]->subjectiveLevel);
  }
  // points -1 and 1 over 3 * 1
  EXPECT_EQ(-1 / 3.0L, t().games[1]->relativeGameValue);
  EXPECT_EQ(1 / 3.0L, t().games[2]->relativeGameValue);
}

// 3 A and -1 B: the local values 3 and -1 make the strengths swing between
// (3, -1) and (-3, -3) for ever.
void BuildNonConverging(Tournament& t) { AddGames(t, {{{3, " A"}, {-1, " B"}}}); }

TEST_F(IterationTest, NonConvergingRunStopsWhenThe32768thCycleBegins) {
  BuildNonConverging(t());
  ComputeUpToIteration();
  std::optional<RuntimeError> error = ErrorOf([&] { RunIteration(t(), state); });
  ASSERT_TRUE(error);
  EXPECT_EQ(215, error->number);
  EXPECT_EQ(unit::kRunSequence, error->site.unit);
  EXPECT_EQ(32767, state.passNumber);
  // The 32768th test has run and been shown; its pass number has not.
  EXPECT_EQ(std::string(19, ' ') + "Durchgang Nr. 32767", screen().Row(15));
  EXPECT_EQ(std::string(19, ' ') + "Abweichung vom Fixpunkt:   40.00000000", screen().Row(16));
  // After an odd number of cycles: (-3, -3).
  EXPECT_EQ(-3, t().players[1]->strength);
  EXPECT_EQ(-3, t().players[2]->strength);
  EXPECT_EQ(3, t().players[1]->previousStrength);
}

TEST_F(IterationTest, NonConvergingFixtureIsThatTournament) {
  const std::string bytes = ReadFixture("rating/nonconverging.DAT");
  ASSERT_FALSE(bytes.empty());
  TempDir dir;
  dir.WriteFile("N.DAT", bytes);
  RunOutcome outcome = RunPiped(dir.path(), "N\r");
  EXPECT_EQ(215, outcome.exitCode);
  EXPECT_EQ(RuntimeErrorMessage(215, iteration_site::kAtPassNumber), outcome.stdoutBytes);
  EXPECT_FALSE(dir.Exists("N.PAR"));
  // Its data lines are the tournament above.
  EXPECT_NE(std::string::npos, bytes.find("\r\n Partie 1\r\n 2\r\n 3 A\r\n -1 B\r\n"));
}

// The example of the README and the manual page: one game of two players
// never converges; a second game with a third player makes it converge,
// and negative points spoil that again.
TEST(DocumentedNonConvergence, TheExampleAndWhatHelps) {
  const std::string kOneGame = "* Zwei Spieler, eine Partie\r\n Partie 1\r\n 2\r\n 3 A\r\n 1 B\r\n";
  const std::string kThirdPlayer = " Partie 2\r\n 3\r\n 20 A\r\n 15 B\r\n 10 C\r\n";
  struct Case {
    const char* what;
    std::string results;
    int exitCode;
  };
  const Case kCases[] = {
      {"one game of two", kOneGame, 215},
      {"with a game of three", kOneGame + kThirdPlayer, 0},
      {"negative points", "* \r\n Partie 1\r\n 2\r\n 3 A\r\n -1 B\r\n" + kThirdPlayer, 215},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("D.DAT", c.results);
    RunOutcome outcome = RunPiped(dir.path(), "D\r");
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.exitCode == 0, dir.Exists("D.LST"));
  }
}

}  // namespace
