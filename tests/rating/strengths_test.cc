// Strength passes and the convergence test: the first pass of the
// two-game example, the order of the terms and of their roundings, the
// threshold at its last bit, the message, and the faults.
#include "rating/iteration.h"
#include "rating/strengths.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "rating/reference_values.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

class StrengthsTest : public TournamentTest {
 protected:
  void SetUp() override { TheConsole().ClearScreen(); }

  // What the last convergence test measured.
  Real deviation = 0;

  // The two games of the example: 30 A, 20 B, 10 C and 25 B, 15 C.
  void BuildExample() {
    BuildTournament({{{30, " A"}, {20, " B"}, {10, " C"}}, {{25, " B"}, {15, " C"}}});
    ComputeReferenceValues(t());
    ComputeRelativeResults(t());
  }

  // One player per entry, each with one game of its own whose result has
  // this local value and subjective level.
  void BuildTerms(const std::vector<std::pair<Real, Real>>& terms) {
    Fresh();
    for (const auto& [localValue, subjectiveLevel] : terms) {
      GameRecord& game = AddGame(t(), {{1, " P" + std::to_string(t().gameCount + 1)}});
      game.results[1]->localValue = localValue;
      game.results[1]->subjectiveLevel = subjectiveLevel;
    }
  }

  // The row has 19 blanks, 25 characters of text and a number 13 wide, 57 in all, which is why the
  // cursor is expected in column 58 afterwards.
  static std::string DeviationRow(const std::string& number) {
    return std::string(19, ' ') + "Abweichung vom Fixpunkt: " + number;
  }
};

TEST_F(StrengthsTest, FirstPassOfTheExampleMeasuresTheDistanceFromZero) {
  BuildExample();
  ComputeStrengthPass(t());
  struct Expected {
    const char* name;
    int16_t gamesPlayed;
    Real absolute, strength;
  };
  const Expected kPlayers[] = {
      {" A", 1, 1.5L, 1.5L}, {" B", 2, 2.25L, 1.125L}, {" C", 2, 1.25L, 0.625L}};
  for (const Expected& e : kPlayers) {
    SCOPED_TRACE(e.name);
    const PlayerRecord& player = PlayerNamed(t(), e.name);
    EXPECT_EQ(e.gamesPlayed, player.gamesPlayed);
    EXPECT_EQ(e.absolute, player.absolute);
    EXPECT_EQ(e.strength, player.strength);
    EXPECT_EQ(0, player.previousStrength);
  }
  EXPECT_FALSE(FixedPointReached(t(), deviation));
  EXPECT_EQ(3.90625L, deviation);
  EXPECT_EQ(DeviationRow("   3.90625000"), TheConsole().screen().Row(16));
  EXPECT_EQ(58, TheConsole().screen().cursorColumn());

  // A second pass with the same levels: previousStrength is the last
  // strength, and the pass starts every sum afresh.
  ComputeStrengthPass(t());
  EXPECT_EQ(1.125L, PlayerNamed(t(), " B").previousStrength);
  EXPECT_EQ(2, PlayerNamed(t(), " B").gamesPlayed);
  EXPECT_EQ(2.25L, PlayerNamed(t(), " B").absolute);
  EXPECT_TRUE(FixedPointReached(t(), deviation));
  EXPECT_EQ(0, deviation);
  EXPECT_EQ(DeviationRow("   0.00000000"), TheConsole().screen().Row(16));
}

// 1 + 2^-64 is a tie that rounds to 1; 2^-64 + 2^-64 is not.
TEST_F(StrengthsTest, TermsAreAddedInGameOrder) {
  const Real tiny = 0x1p-64L;
  struct Case {
    std::vector<Real> localValues;  // one game each, in this order
    Real absolute;
  };
  const Case kCases[] = {
      {{1, tiny, tiny}, 1},
      {{tiny, tiny, 1}, 1 + 0x1p-63L},
  };
  for (const Case& c : kCases) {
    Fresh();
    for (Real localValue : c.localValues) {
      AddGame(t(), {{1, " A"}}).results[1]->localValue = localValue;
    }
    ComputeStrengthPass(t());
    EXPECT_EQ(c.absolute, t().players[1]->absolute);
    EXPECT_EQ(c.absolute / 3, t().players[1]->strength);
  }
}

// (1 + 2^-63)^2 = 1 + 2^-62 + 2^-126: rounded before the sum, the last
// part is lost; a fused multiply-add would keep it.
TEST_F(StrengthsTest, EachTermIsRoundedBeforeItIsAdded) {
  Fresh();
  AddGame(t(), {{1, " A"}}).results[1]->localValue = -1;
  ResultRecord& second = *AddGame(t(), {{1, " A"}}).results[1];
  second.localValue = 1 + 0x1p-63L;
  second.subjectiveLevel = 1 + 0x1p-63L;
  ComputeStrengthPass(t());
  EXPECT_EQ(0x1p-62L, t().players[1]->absolute);
  EXPECT_EQ(0x1p-63L, t().players[1]->strength);
}

TEST_F(StrengthsTest, APlayerTwiceInOneGameAddsTwoTerms) {
  BuildTournament({{{30, " A"}, {20, " B"}, {10, " A"}}});
  ComputeReferenceValues(t());
  ComputeRelativeResults(t());
  t().games[1]->results[1]->subjectiveLevel = 2;
  ComputeStrengthPass(t());
  EXPECT_EQ(2, PlayerNamed(t(), " A").gamesPlayed);
  EXPECT_EQ(1.5L * 2 + 0.5L, PlayerNamed(t(), " A").absolute);
  EXPECT_EQ(1.75L, PlayerNamed(t(), " A").strength);
  EXPECT_EQ(1, PlayerNamed(t(), " B").gamesPlayed);
}

TEST_F(StrengthsTest, ASingleResultGivesItsWeightedLocalValue) {
  BuildTerms({{0.1L, 3}});
  ComputeStrengthPass(t());
  const Real product = 0.1L * 3;
  EXPECT_EQ(product, t().players[1]->strength);
}

// The Real nearest to 10^-8: closer than either neighbour in 113 bits.
TEST(ConvergenceThreshold, IsTheRealNearestToTenToTheMinusEight) {
  const __float128 exact = __float128{1} / 100000000;
  const Real below = std::nextafter(convergenceThreshold, Real{0});
  const Real above = std::nextafter(convergenceThreshold, Real{1});
  // The difference is taken in the wider type, which holds every Real exactly; in Real arithmetic
  // the rounding could hide which neighbour is closer.
  auto distance = [&](Real value) {
    const __float128 d = static_cast<__float128>(value) - exact;
    return d < 0 ? -d : d;
  };
  EXPECT_LT(distance(convergenceThreshold), distance(below));
  EXPECT_LT(distance(convergenceThreshold), distance(above));
}

TEST_F(StrengthsTest, ThresholdItselfConvergesAndNothingAboveIt) {
  // d * d rounds to the threshold exactly.
  const Real d = 0xd.1b71758e219652cp-17L;
  ASSERT_EQ(convergenceThreshold, d * d);
  struct Case {
    Real strength;
    bool converged;
    const char* shown;
  };
  const Case kCases[] = {
      {d, true, "   0.00000001"},
      {std::nextafter(d, Real{1}), false, "   0.00000001"},
      {std::sqrt(1.2e-8L), false, "   0.00000001"},  // shows like 0.8e-8
      {std::sqrt(0.8e-8L), true, "   0.00000001"},
      {-d, true, "   0.00000001"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    BuildTerms({{1, 1}});
    t().players[1]->strength = c.strength;
    EXPECT_EQ(c.converged, FixedPointReached(t(), deviation));
    EXPECT_EQ(c.converged, deviation <= convergenceThreshold);
    EXPECT_EQ(DeviationRow(c.shown), TheConsole().screen().Row(16));
  }
}

TEST_F(StrengthsTest, NoPlayersConvergeAtOnce) {
  ComputeStrengthPass(t());
  EXPECT_TRUE(FixedPointReached(t(), deviation));
  EXPECT_EQ(0, deviation);
  EXPECT_EQ(DeviationRow("   0.00000000"), TheConsole().screen().Row(16));
}

// The deviation sums the squares player by player, in table order.
TEST_F(StrengthsTest, DeviationSumsRoundedSquaresInPlayerOrder) {
  BuildTerms({{1, 1}, {1, 1}, {1, 1}});
  const Real strengths[] = {1, 0x1p-32L, 0x1p-32L};
  for (int i = 0; i < 3; ++i) {
    t().players[i + 1]->previousStrength = 0;
    t().players[i + 1]->strength = strengths[i];
  }
  FixedPointReached(t(), deviation);
  EXPECT_EQ(1, deviation);  // 1 + 2^-64 ties to 1, and so again
  t().players[1]->strength = 0x1p-32L;
  t().players[3]->strength = 1;
  FixedPointReached(t(), deviation);
  EXPECT_EQ(1 + 0x1p-63L, deviation);
}

TEST_F(StrengthsTest, GamesPlayedOverflowsBeyond32767Results) {
  for (int results : {32767, 32768}) {
    SCOPED_TRACE(results);
    Fresh();
    for (int left = results; left > 0; left -= kMaxResults) {
      AddGame(t(), std::vector<ResultLine>(std::min(left, kMaxResults), {1, " A"}));
    }
    ComputeReferenceValues(t());
    ComputeRelativeResults(t());
    std::optional<RuntimeError> error = ErrorOf([&] { ComputeStrengthPass(t()); });
    if (results == 32767) {
      EXPECT_FALSE(error);
      EXPECT_EQ(32767, t().players[1]->gamesPlayed);
      EXPECT_EQ(1, t().players[1]->strength);
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(215, error->number);
      EXPECT_EQ(unit::kStrengths, error->site.unit);
    }
  }
}

TEST_F(StrengthsTest, FloatingPointOverflowIsRaisedNotCarried) {
  struct Case {
    const char* what;
    Real localValue, subjectiveLevel, strength;
    bool inPass;
  };
  const Case kCases[] = {
      {"term", 0x1p+9000L, 0x1p+9000L, 0, true},
      {"sum of terms", 0x1.8p+16383L, 1, 0, true},
      {"square of the change", 1, 1, 0x1p+8192L, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    BuildTerms({{c.localValue, c.subjectiveLevel}});
    if (c.what == std::string("sum of terms")) {
      ResultRecord& again = *AddGame(t(), {{1, " P1"}}).results[1];
      again.localValue = c.localValue;
    }
    std::optional<RuntimeError> error;
    if (c.inPass) {
      error = ErrorOf([&] { ComputeStrengthPass(t()); });
    } else {
      t().players[1]->strength = c.strength;
      error = ErrorOf([&] { FixedPointReached(t(), deviation); });
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(205, error->number);
    EXPECT_EQ(unit::kStrengths, error->site.unit);
    EXPECT_TRUE(std::isfinite(t().players[1]->absolute));
  }
}

}  // namespace
