// Final ratings and the ranking order: the participation factor and its
// three roundings, the selection sort's order of ties, and the fast sort
// against the literal selection sort on many inputs full of ties.
#include "rating/final_rating.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/tournament_builder.h"

namespace {

class FinalRatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartTournament();
    TheConsole().ClearScreen();
  }

  // Players P1, P2, ... as a pass leaves them.
  static void BuildPlayers(const std::vector<int16_t>& gamesPlayed,
                           const std::vector<Real>& strengths) {
    StartTournament();
    std::vector<ResultLine> results;
    for (size_t i = 0; i < gamesPlayed.size(); ++i) {
      results.push_back({1, " P" + std::to_string(i + 1)});
      if (results.size() == kMaxResults || i + 1 == gamesPlayed.size()) {
        AddGame(results);
        results.clear();
      }
    }
    for (size_t i = 0; i < gamesPlayed.size(); ++i) {
      players[i + 1]->gamesPlayed = gamesPlayed[i];
      players[i + 1]->strength = strengths[i];
    }
  }

  // Players with these ratings, numbered 1, 2, ... by nameId.
  static void BuildRatings(const std::vector<Real>& ratings) {
    BuildPlayers(std::vector<int16_t>(ratings.size(), 1), ratings);
    for (size_t i = 0; i < ratings.size(); ++i) {
      players[i + 1]->rating = ratings[i];
      players[i + 1]->absolute = static_cast<Real>(i);
    }
  }

  static std::vector<int> NameOrder() {
    std::vector<int> order;
    for (int place = 1; place <= playerCount; ++place) order.push_back(players[place]->nameId);
    return order;
  }
};

struct FactorCase {
  std::vector<int16_t> gamesPlayed;
  int player;                 // 1-based
  Real participationFactor;
};

TEST_F(FinalRatingTest, ParticipationFactorDiscountsFewResults) {
  const FactorCase kCases[] = {
      // mean 4: 1 result 0.25, 4 results 4/7, 12 results 0.8
      {{1, 4, 12, 1, 2}, 1, 0.25L},
      {{1, 4, 12, 1, 2}, 2, 4 / 7.0L},
      {{1, 4, 12, 1, 2}, 3, 12 / 15.0L},
      // mean 4/3: (1 + 4/3) - 1 rounds twice and the factor lies just
      // below 0.75, where 1 / (1 + (4/3 - 1)) gives 0.75 exactly
      {{1, 1, 2}, 1, 0xb.fffffffffffffffp-4L},
      // one player: g / (2g - 1)
      {{1}, 1, 1},
      {{5}, 1, 5 / 9.0L},
  };
  for (const FactorCase& c : kCases) {
    BuildPlayers(c.gamesPlayed, std::vector<Real>(c.gamesPlayed.size(), 2));
    ComputeFinalRatings();
    const PlayerRecord& player = *players[c.player];
    SCOPED_TRACE(c.gamesPlayed.size());
    EXPECT_EQ(c.participationFactor, player.participationFactor) << c.player;
    EXPECT_EQ(2 * c.participationFactor, player.rating);
  }
}

TEST_F(FinalRatingTest, EqualResultCountsShareTheFactorAndFollowStrengths) {
  BuildPlayers({3, 3, 3}, {0.5L, -1, 2});
  ComputeFinalRatings();
  for (int player = 1; player <= 3; ++player) {
    EXPECT_EQ(3 / 5.0L, players[player]->participationFactor);
  }
  SortRankingList();
  EXPECT_EQ((std::vector<int>{3, 1, 2}), NameOrder());
}

TEST_F(FinalRatingTest, NoPlayersShowTheMessageOnly) {
  ComputeFinalRatings();
  SortRankingList();
  EXPECT_EQ(" Sortieren der Rangliste aller Spieler", TheConsole().screen().Row(19));
  EXPECT_EQ(39, TheConsole().screen().cursorColumn());
  EXPECT_EQ(0, playerCount);
}

struct OrderCase {
  const char* what;
  std::vector<Real> ratings;
  std::vector<int> order;  // nameIds from place 1
};

TEST_F(FinalRatingTest, SelectionSortOrder) {
  const Real half = 0.5L;
  const Real aboveHalf = std::nextafter(half, Real{1});
  const OrderCase kCases[] = {
      {"ties: B ahead of A", {5, 5, 9}, {3, 2, 1}},
      {"equal at places 1 and 2 stay", {7, 7, 1}, {1, 2, 3}},
      {"one player", {3}, {1}},
      {"beyond the printed digits", {half, aboveHalf, half}, {2, 1, 3}},
      {"negative below positive", {-1, 0.25L, -0.5L, 0, 2}, {5, 2, 4, 3, 1}},
      {"zeros of both signs are equal", {-0.0L, 0.0L, 1}, {3, 2, 1}},
  };
  for (const OrderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    BuildRatings(c.ratings);
    SortRankingList();
    EXPECT_EQ(c.order, NameOrder());
    for (int place = 2; place <= playerCount; ++place) {
      EXPECT_FALSE(players[place - 1]->rating < players[place]->rating) << place;
    }
  }
}

// The records' contents move; the table keeps its storage.
TEST_F(FinalRatingTest, SwapMovesWholeRecordsNotSlots) {
  BuildRatings({1, 2});
  players[1]->previousStrength = 0.25L;
  PlayerRecord* const first = players[1];
  PlayerRecord* const second = players[2];
  SwapPlayerRecords(1, 2);
  EXPECT_EQ(first, players[1]);
  EXPECT_EQ(second, players[2]);
  EXPECT_EQ(2, players[1]->nameId);
  EXPECT_EQ(2, players[1]->rating);
  EXPECT_EQ(1, players[2]->nameId);
  EXPECT_EQ(0.25L, players[2]->previousStrength);
  EXPECT_EQ(0, players[2]->absolute);
}

// Brings the best of places k..playerCount to place k: the scan keeps the
// first of equal ratings.
void SelectBestFrom(int k) {
  int best = k;
  for (int j = k + 1; j <= playerCount; ++j) {
    if (PlayerAt(best).rating < PlayerAt(j).rating) best = j;
  }
  SwapPlayerRecords(k, best);
}

// The literal procedure: SelectBestFrom for k = 1 .. playerCount - 1.
std::vector<PlayerRecord> LiteralSort() {
  std::vector<PlayerRecord> sorted;
  for (int k = 1; k <= playerCount - 1; ++k) SelectBestFrom(k);
  for (int place = 1; place <= playerCount; ++place) sorted.push_back(*players[place]);
  return sorted;
}

TEST_F(FinalRatingTest, FastSortGivesTheSelectionSortsPermutation) {
  std::mt19937 random(20021231);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const int count = round < 2990 ? 1 + static_cast<int>(random() % 70)
                                   : 300 + static_cast<int>(random() % 700);
    // Few distinct values, so that most ratings tie; zeros of both signs.
    const int distinct = 1 + static_cast<int>(random() % 6);
    std::vector<Real> ratings;
    for (int i = 0; i < count; ++i) {
      const int pick = static_cast<int>(random() % (distinct + 1));
      ratings.push_back(pick == distinct ? -0.0L : static_cast<Real>(pick) - 2);
    }
    BuildRatings(ratings);
    const std::vector<PlayerRecord> expected = LiteralSort();
    BuildRatings(ratings);
    SortRankingList();
    for (int place = 1; place <= count; ++place) {
      const PlayerRecord& got = *players[place];
      const PlayerRecord& want = expected[place - 1];
      ASSERT_EQ(want.nameId, got.nameId) << "round " << round << " place " << place;
      ASSERT_EQ(want.absolute, got.absolute);
      ASSERT_EQ(std::signbit(want.rating), std::signbit(got.rating));
      ++compared;
    }
  }
  EXPECT_GT(compared, 100000);
}

// Ratings that differ only in their last bit, across the exponent field's
// edges (subnormals, the least normal numbers, exponents far apart) and of
// both signs: the fast sort orders them exactly as the comparison of the
// Reals does.
TEST_F(FinalRatingTest, FastSortOrdersEveryBitOfTheRatings) {
  constexpr Real kLeastNormal = std::numeric_limits<Real>::min();
  constexpr Real kLeast = std::numeric_limits<Real>::denorm_min();
  const Real kMagnitudes[] = {0.0L, kLeast, 2 * kLeast, std::nextafter(kLeastNormal, 0.0L),
                              kLeastNormal, std::nextafter(kLeastNormal, 1.0L), 1.0L,
                              std::nextafter(1.0L, 2.0L), std::nextafter(2.0L, 1.0L), 2.0L,
                              0x1p+4000L, std::numeric_limits<Real>::max()};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int count = 2 + static_cast<int>(random() % 60);
    std::vector<Real> ratings;
    for (int i = 0; i < count; ++i) {
      const Real magnitude = kMagnitudes[random() % std::size(kMagnitudes)];
      ratings.push_back(random() % 2 == 0 ? magnitude : -magnitude);
    }
    BuildRatings(ratings);
    const std::vector<PlayerRecord> expected = LiteralSort();
    BuildRatings(ratings);
    SortRankingList();
    for (int place = 1; place <= count; ++place) {
      ASSERT_EQ(expected[place - 1].nameId, players[place]->nameId) << place;
    }
  }
}

TEST_F(FinalRatingTest, FastSortOfTheLargestTable) {
  std::mt19937 random(5000);
  std::vector<Real> ratings;
  for (int i = 0; i < kMaxPlayers; ++i) ratings.push_back(static_cast<Real>(random() % 40) / 8);
  BuildRatings(ratings);
  const std::vector<PlayerRecord> expected = LiteralSort();
  BuildRatings(ratings);
  SortRankingList();
  for (int place = 1; place <= kMaxPlayers; ++place) {
    ASSERT_EQ(expected[place - 1].nameId, players[place]->nameId) << place;
  }
}

}  // namespace
