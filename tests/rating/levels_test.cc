// Level steps: the first step of the two-game example, equally strong
// players, two-player games, a player twice in one game, the order of the
// roundings, and the faults of the normalisation and of a one-result game.
#include "rating/iteration.h"
#include "rating/levels.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "console/console.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

// Reads the tournament, computes its values and the first pass.
void Prepare(Tournament& t) {
  ComputeReferenceValues(t);
  ComputeRelativeResults(t);
  ComputeStrengthPass(t);
}

class LevelsTest : public TournamentTest {
 protected:
  void SetUp() override {
    Fresh();
    TheConsole().ClearScreen();
  }
};

TEST_F(LevelsTest, FirstStepOfTheExample) {
  BuildTournament({{{30, " A"}, {20, " B"}, {10, " C"}}, {{25, " B"}, {15, " C"}}});
  Prepare(t());
  EXPECT_EQ(1, NormalisationFactor(t()));  // 5 / (1.5 + 2.25 + 1.25)
  TheConsole().ClearScreen();
  ComputeLevelStep(t());
  const GameRecord& first = *t().games[1];
  const GameRecord& second = *t().games[2];
  EXPECT_EQ(0.875L, first.results[1]->subjectiveLevel);
  EXPECT_EQ(1.0625L, first.results[2]->subjectiveLevel);
  EXPECT_EQ(1.3125L, first.results[3]->subjectiveLevel);
  EXPECT_EQ(3.25L / 3, first.gameLevel);
  EXPECT_EQ(0.625L, second.results[1]->subjectiveLevel);
  EXPECT_EQ(1.125L, second.results[2]->subjectiveLevel);
  EXPECT_EQ(0.875L, second.gameLevel);
  EXPECT_EQ(1, first.relativeGameValue);
  EXPECT_EQ(1, second.relativeGameValue);
  // The strengths are left as they were, and the step shows nothing.
  EXPECT_EQ(1.5L, PlayerNamed(t(), " A").strength);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ("", TheConsole().screen().Row(row)) << row;

  ComputeStrengthPass(t());
  EXPECT_EQ(1.3125L, PlayerNamed(t(), " A").strength);
  EXPECT_EQ(0.921875L, PlayerNamed(t(), " B").strength);
  EXPECT_EQ(0.75L, PlayerNamed(t(), " C").strength);
}

// Games of 2 to 100 results, one player twice in some; all players of the
// same strength c. Where the sums of c are exact, every level is exactly 1.
// Where they are rounded (c = 1/3), each rounding of the prescribed order
// can move the result by an ulp, so the levels are 1 only within a few.
TEST_F(LevelsTest, EquallyStrongPlayersGiveLevelsOfOne) {
  struct Case {
    Real strength;
    Real tolerance;
  };
  const Case kCases[] = {{7, 0}, {-2.5L, 0}, {0.75L, 0}, {0x1p-16000L, 0},
                         {1 / 3.0L, 1e-18L}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.strength));
    Fresh();
    for (int n : {2, 3, 7, 100}) {
      std::vector<ResultLine> results;
      for (int i = 0; i < n; ++i) results.push_back({1 + i, " P" + std::to_string(i % 5)});
      AddGame(t(), results);
    }
    AddGame(t(), {{4, " P1"}, {5, " P1"}});
    Prepare(t());
    for (int player = 1; player <= t().playerCount; ++player) t().players[player]->strength = c.strength;
    ComputeLevelStep(t());
    for (int game = 1; game <= t().gameCount; ++game) {
      const GameRecord& record = *t().games[game];
      EXPECT_NEAR(1, record.gameLevel, c.tolerance) << game;
      for (int i = 1; i <= record.resultCount; ++i) {
        EXPECT_NEAR(1, record.results[i]->subjectiveLevel, c.tolerance) << game << " " << i;
      }
    }
  }
}

TEST_F(LevelsTest, TwoPlayerGameAndAPlayerTwiceInOneGame) {
  BuildTournament({{{3, " A"}, {1, " B"}}, {{1, " A"}, {2, " C"}, {3, " A"}}});
  Prepare(t());
  PlayerNamed(t(), " A").strength = 2;
  PlayerNamed(t(), " B").strength = 0.5L;
  PlayerNamed(t(), " C").strength = 3;
  // gamesPlayed: A 3, B 1, C 1: 5 results over 6 + 0.5 + 3
  const Real f = NormalisationFactor(t());
  EXPECT_EQ(5 / 9.5L, f);
  ComputeLevelStep(t());
  // Two players: each sees the other's strength.
  EXPECT_EQ(0.5L * f, t().games[1]->results[1]->subjectiveLevel);
  EXPECT_EQ(2 * f, t().games[1]->results[2]->subjectiveLevel);
  EXPECT_EQ(1.25L * f, t().games[1]->gameLevel);
  // A twice: each of A's results leaves out only its own strength.
  EXPECT_EQ(2.5L * f, t().games[2]->results[1]->subjectiveLevel);
  EXPECT_EQ(2 * f, t().games[2]->results[2]->subjectiveLevel);
  EXPECT_EQ(2.5L * f, t().games[2]->results[3]->subjectiveLevel);
  const Real mean = 7 / 3.0L;
  EXPECT_EQ(mean * f, t().games[2]->gameLevel);
}

// ((S - s) / (n - 1)) * f and (S - s) * f / (n - 1) differ for f = 1/9.
TEST_F(LevelsTest, SubjectiveLevelRoundsDifferenceQuotientProduct) {
  BuildTournament({{{1, " A"}, {1, " B"}, {1, " C"}, {1, " D"}}});
  Prepare(t());
  for (int player = 1; player <= 4; ++player) t().players[player]->strength = 1;
  const Real f = 1 / 9.0L;
  const Real product = 3 * f;
  ASSERT_NE(f, product / 3);
  ComputeGameLevels(t(), 1, f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(f, t().games[1]->results[i]->subjectiveLevel) << i;
  EXPECT_EQ(f, t().games[1]->gameLevel);
}

TEST_F(LevelsTest, RelativeGameValueDividesByNTimesTheReferenceValue) {
  struct Case {
    std::vector<int32_t> points;
    Real sum, referenceValue;
  };
  // 1 1 8: 10 / (3 * 2.75) and (10 / 3) / 2.75 differ in the last bit.
  const Case kCases[] = {{{10, 20, 30}, 60, 20}, {{1, 1, 8}, 10, 2.75L},
                         {{-3, 1}, -2, -1}, {{20, 10, 30}, 60, 17.5L}};
  for (const Case& c : kCases) {
    Fresh();
    std::vector<ResultLine> results;
    for (int32_t points : c.points) results.push_back({points, " P" + std::to_string(points)});
    AddGame(t(), results);
    ComputeReferenceValues(t());
    ComputeRelativeGameValue(t(), 1);
    const Real n = static_cast<Real>(c.points.size());
    const Real expectedSum = n * c.referenceValue;
    EXPECT_EQ(c.sum / expectedSum, t().games[1]->relativeGameValue) << c.sum;
  }
  const Real other = (10 / 3.0L) / 2.75L;
  EXPECT_NE(10 / (3 * 2.75L), other);
}

TEST_F(LevelsTest, NormalisationFactorSumsResultsInSixteenBits) {
  for (int total : {32767, 32768}) {
    SCOPED_TRACE(total);
    Fresh();
    for (int left = total; left > 0; left -= kMaxResults) {
      std::vector<ResultLine> results;
      for (int i = 0; i < std::min(left, kMaxResults); ++i) {
        results.push_back({1, i % 2 == 0 ? " A" : " B"});
      }
      AddGame(t(), results);
    }
    Prepare(t());
    std::optional<RuntimeError> error = ErrorOf([&] { NormalisationFactor(t()); });
    if (total == 32767) {
      EXPECT_FALSE(error);
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(215, error->number);
      EXPECT_EQ(unit::kLevels, error->site.unit);
    }
  }
}

struct StepFault {
  const char* what;
  std::vector<std::vector<ResultLine>> games;
  int number;
};

// Whole first cycles on small tournaments: the first test fails, and the
// level step stops.
TEST_F(LevelsTest, FaultsOfTheFirstLevelStep) {
  const StepFault kCases[] = {
      {"one result", {{{10, " A"}, {30, " B"}}, {{7, " C"}}}, 207},
      // local values -2 4 -2: strengths -2, 4, -2 cancel in the weighted sum
      {"weighted sum 0", {{{1, " A"}, {-2, " B"}, {1, " C"}}}, 200},
  };
  for (const StepFault& c : kCases) {
    SCOPED_TRACE(c.what);
    BuildTournament(c.games);
    Prepare(t());
    Real deviation;
    ASSERT_FALSE(FixedPointReached(t(), deviation));
    std::optional<RuntimeError> error = ErrorOf([&] { ComputeLevelStep(t()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(c.number, error->number);
    EXPECT_EQ(unit::kLevels, error->site.unit);
  }
}

TEST_F(LevelsTest, FloatingPointOverflowIsRaisedNotCarried) {
  BuildTournament({{{1, " A"}, {1, " B"}}});
  Prepare(t());
  struct Case {
    const char* what;
    Real strength;
    Real factor;  // 0: ask NormalisationFactor
  };
  const Case kCases[] = {
      {"factor", std::numeric_limits<Real>::denorm_min(), 0},
      {"strength sum", std::numeric_limits<Real>::max(), 1},
      {"subjective level", 0x1p+10000L, 0x1p+10000L},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    t().players[1]->strength = c.strength;
    t().players[2]->strength = c.strength;
    std::optional<RuntimeError> error =
        c.factor == 0 ? ErrorOf([&] { NormalisationFactor(t()); })
                      : ErrorOf([&] { ComputeGameLevels(t(), 1, c.factor); });
    ASSERT_TRUE(error);
    EXPECT_EQ(205, error->number);
    EXPECT_EQ(unit::kLevels, error->site.unit);
  }
}

TEST_F(LevelsTest, NoGamesMakeAStepThatDoesNothing) {
  ComputeLevelStep(t());
  EXPECT_EQ(0, t().gameCount);
}

}  // namespace
