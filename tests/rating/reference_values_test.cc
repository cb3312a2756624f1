// Reference values and local values: the position weights, the worked
// values with their order dependence, and the faults of a game without
// results, an overflowing product and a reference value of 0.
#include "rating/reference_values.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

class ReferenceValuesTest : public TournamentTest {
 protected:
  void SetUp() override {
    TheConsole().ClearScreen();
  }
};

TEST(PositionWeight, RisesToTheMiddleAndSumsToAQuarterSquare) {
  const std::vector<std::vector<int>> kWeights = {
      {1}, {1, 1}, {1, 2, 1}, {1, 2, 2, 1}, {1, 2, 3, 2, 1}, {1, 2, 3, 3, 2, 1}};
  for (const std::vector<int>& weights : kWeights) {
    const int16_t n = static_cast<int16_t>(weights.size());
    SCOPED_TRACE(n);
    for (int16_t i = 1; i <= n; ++i) EXPECT_EQ(weights[i - 1], PositionWeight(n, i));
  }
  for (int16_t n = 1; n <= 100; ++n) {
    int32_t sum = 0;
    for (int16_t i = 1; i <= n; ++i) sum += PositionWeight(n, i);
    EXPECT_EQ((n + 1) * (n + 1) / 4, sum) << n;
  }
  EXPECT_EQ(50, PositionWeight(100, 50));
  EXPECT_EQ(50, PositionWeight(100, 51));
  EXPECT_EQ(1, PositionWeight(100, 100));
}

TEST(PositionWeight, OverflowsOnlyWhereNPlusOneDoesNotFit) {
  EXPECT_EQ(215, RuntimeErrorOf([&] { PositionWeight(32767, 1); }));
  EXPECT_EQ(2, PositionWeight(32766, 32765));
}

struct ReferenceCase {
  std::vector<int32_t> points;
  Real referenceValue;
  std::vector<Real> localValues;
};

TEST_F(ReferenceValuesTest, WorkedValuesDependOnTheOrderOfResults) {
  const ReferenceCase kCases[] = {
      {{10, 20, 30}, 20, {0.5L, 1, 1.5L}},
      {{20, 10, 30}, 17.5L, {20 / 17.5L, 10 / 17.5L, 30 / 17.5L}},
      {{40, 30, 20, 10}, 25, {1.6L, 1.2L, 0.8L, 0.4L}},
      {{25, 15}, 20, {1.25L, 0.75L}},
      {{7}, 7, {1}},  // one result: its local value is exactly 1
      {{-3, 1}, -1, {3, -1}},  // a negative reference value turns signs
      // The largest products that fit: 2 * 1073741823 and 2 * -1073741824.
      {{0, 1073741823, 0}, 1073741823 / 2.0L, {0, 2, 0}},
      {{0, -1073741824, 0}, -1073741824 / 2.0L, {0, 2, 0}},
  };
  for (const ReferenceCase& c : kCases) {
    Fresh();
    std::vector<ResultLine> results;
    for (int32_t points : c.points) {
      results.push_back({points, " P" + std::to_string(results.size())});
    }
    GameRecord& game = AddGame(t(), results);
    ComputeReferenceValues(t());
    ComputeRelativeResults(t());
    SCOPED_TRACE(c.points.front());
    // One rounding: the exact weighted sum divided by the weight sum.
    EXPECT_EQ(c.referenceValue, game.referenceValue);
    for (size_t i = 0; i < c.localValues.size(); ++i) {
      EXPECT_EQ(c.localValues[i], game.results[i + 1]->localValue) << i;
    }
  }
}

// Every product fits in 32 bits, but their sum does not: the points are
// summed beyond the 32-bit range and divided once.
TEST_F(ReferenceValuesTest, WeightedPointsGoBeyondThirtyTwoBits) {
  AddGame(t(), {{2147483647, " A"}, {1073741823, " B"}, {715827882, " C"},
           {1073741823, " D"}, {2147483647, " E"}});
  ComputeReferenceValues(t());
  // weights 1 2 3 2 1
  const int64_t weighted = int64_t{2147483647} * 2 + int64_t{2147483646} * 3;
  EXPECT_EQ(static_cast<Real>(weighted) / 9, t().games[1]->referenceValue);
}

TEST_F(ReferenceValuesTest, NoGamesShowBothMessagesAndNothingElse) {
  ComputeReferenceValues(t());
  ComputeRelativeResults(t());
  const Screen& screen = TheConsole().screen();
  EXPECT_EQ(" Berechnung der Referenzwerte f\u00fcr alle Partien", screen.Row(11));
  EXPECT_EQ(" Berechnung der relativen Partie-Ergebnisse aller Spieler",
            screen.Row(12));
  EXPECT_EQ(58, screen.cursorColumn());
  EXPECT_EQ(12, screen.cursorRow());
}

TEST_F(ReferenceValuesTest, APlayerTwiceInOneGameHasTwoPositions) {
  AddGame(t(), {{10, " A"}, {20, " B"}, {30, " A"}});
  ComputeReferenceValues(t());
  ComputeRelativeResults(t());
  EXPECT_EQ(2, t().playerCount);
  EXPECT_EQ(20, t().games[1]->referenceValue);
  EXPECT_EQ(0.5L, t().games[1]->results[1]->localValue);
  EXPECT_EQ(1.5L, t().games[1]->results[3]->localValue);
}

struct FaultCase {
  const char* what;
  std::vector<std::vector<ResultLine>> games;
  std::optional<int16_t> countOfLastGame;  // resultCount of the last game
  bool inRelativeResults;   // raised by ComputeRelativeResults
  int number;
};

TEST_F(ReferenceValuesTest, FaultsStopAtTheirGameAndResult) {
  const std::vector<ResultLine> good = {{10, " A"}, {70, " B"}};
  const FaultCase kCases[] = {
      {"no results", {good, {}}, 0, false, 207},
      {"negative count", {good, {}}, -5, false, 207},
      {"product beyond 2^31", {{{1, " A"}, {1073741824, " B"}, {1, " C"}}}, {},
       false, 215},
      {"product below -2^31", {{{1, " A"}, {-1073741825, " B"}, {1, " C"}}}, {},
       false, 215},
      {"reference 0, first points 0", {good, {{0, " A"}, {3, " B"}, {-6, " C"}}}, {},
       true, 207},
      {"reference 0, first points not 0", {good, {{5, " A"}, {-5, " B"}}}, {}, true,
       200},
      {"all points 0", {{{0, " A"}, {0, " B"}}}, {}, true, 207},
  };
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (const std::vector<ResultLine>& results : c.games) AddGame(t(), results);
    if (c.countOfLastGame) t().games[t().gameCount]->resultCount = *c.countOfLastGame;
    std::optional<RuntimeError> error = ErrorOf([&] { ComputeReferenceValues(t()); });
    if (c.inRelativeResults) {
      ASSERT_FALSE(error);
      error = ErrorOf([&] { ComputeRelativeResults(t()); });
      // The games before the faulty one have their local values.
      if (t().gameCount > 1) {
        EXPECT_EQ(0.25L, t().games[1]->results[1]->localValue);
      }
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(c.number, error->number);
    EXPECT_EQ(unit::kReferenceValues, error->site.unit);
  }
}

// The fault comes at the first faulty game, not after all games.
TEST_F(ReferenceValuesTest, LaterGamesAreNotComputedAfterAFault) {
  AddGame(t(), {{10, " A"}, {20, " B"}});
  AddGame(t(), {}, 0);
  AddGame(t(), {{10, " A"}, {30, " B"}});
  t().games[3]->referenceValue = -1;
  EXPECT_EQ(207, RuntimeErrorOf([&] { ComputeReferenceValues(t()); }));
  EXPECT_EQ(15, t().games[1]->referenceValue);
  EXPECT_EQ(-1, t().games[3]->referenceValue);
}

}  // namespace
