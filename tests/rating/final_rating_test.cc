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

class FinalRatingTest : public TournamentTest {
 protected:
  void SetUp() override {
    TheConsole().ClearScreen();
  }

  // Players P1, P2, ... as a pass leaves them.
  void BuildPlayers(const std::vector<int16_t>& gamesPlayed,
                           const std::vector<Real>& strengths) {
    Fresh();
    std::vector<ResultLine> results;
    for (size_t i = 0; i < gamesPlayed.size(); ++i) {
      results.push_back({1, " P" + std::to_string(i + 1)});
      if (results.size() == kMaxResults || i + 1 == gamesPlayed.size()) {
        AddGame(t(), results);
        results.clear();
      }
    }
    for (size_t i = 0; i < gamesPlayed.size(); ++i) {
      t().players[i + 1]->gamesPlayed = gamesPlayed[i];
      t().players[i + 1]->strength = strengths[i];
    }
  }

  // Players with these ratings, numbered 1, 2, ... by nameId.
  void BuildRatings(const std::vector<Real>& ratings) {
    BuildPlayers(std::vector<int16_t>(ratings.size(), 1), ratings);
    for (size_t i = 0; i < ratings.size(); ++i) {
      t().players[i + 1]->rating = ratings[i];
      t().players[i + 1]->absolute = static_cast<Real>(i);
    }
  }

  std::vector<int> NameOrder() {
    std::vector<int> order;
    for (int place = 1; place <= t().playerCount; ++place) order.push_back(t().players[place]->nameId);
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
    ComputeFinalRatings(t());
    const PlayerRecord& player = *t().players[c.player];
    SCOPED_TRACE(c.gamesPlayed.size());
    EXPECT_EQ(c.participationFactor, player.participationFactor) << c.player;
    EXPECT_EQ(2 * c.participationFactor, player.rating);
  }
}

TEST_F(FinalRatingTest, EqualResultCountsShareTheFactorAndFollowStrengths) {
  BuildPlayers({3, 3, 3}, {0.5L, -1, 2});
  ComputeFinalRatings(t());
  for (int player = 1; player <= 3; ++player) {
    EXPECT_EQ(3 / 5.0L, t().players[player]->participationFactor);
  }
  SortRankingList(t());
  EXPECT_EQ((std::vector<int>{3, 1, 2}), NameOrder());
}

TEST_F(FinalRatingTest, NoPlayersShowTheMessageOnly) {
  ComputeFinalRatings(t());
  SortRankingList(t());
  EXPECT_EQ(" Sortieren der Rangliste aller Spieler", TheConsole().screen().Row(19));
  EXPECT_EQ(39, TheConsole().screen().cursorColumn());
  EXPECT_EQ(0, t().playerCount);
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
    SortRankingList(t());
    EXPECT_EQ(c.order, NameOrder());
    for (int place = 2; place <= t().playerCount; ++place) {
      EXPECT_FALSE(t().players[place - 1]->rating < t().players[place]->rating) << place;
    }
  }
}

// The records' contents move; the table keeps its storage.
TEST_F(FinalRatingTest, SwapMovesWholeRecordsNotSlots) {
  BuildRatings({1, 2});
  t().players[1]->previousStrength = 0.25L;
  PlayerRecord* const first = t().players[1];
  PlayerRecord* const second = t().players[2];
  SwapPlayerRecords(t(), 1, 2);
  EXPECT_EQ(first, t().players[1]);
  EXPECT_EQ(second, t().players[2]);
  EXPECT_EQ(2, t().players[1]->nameId);
  EXPECT_EQ(2, t().players[1]->rating);
  EXPECT_EQ(1, t().players[2]->nameId);
  EXPECT_EQ(0.25L, t().players[2]->previousStrength);
  EXPECT_EQ(0, t().players[2]->absolute);
}

// Brings the best of places k..playerCount to place k: the scan keeps the
// first of equal ratings.
void SelectBestFrom(Tournament& t, int k) {
  int best = k;
  for (int j = k + 1; j <= t.playerCount; ++j) {
    if (t.PlayerAt(best).rating < t.PlayerAt(j).rating) best = j;
  }
  SwapPlayerRecords(t, k, best);
}

// The literal procedure: SelectBestFrom for k = 1 .. t().playerCount - 1.
std::vector<PlayerRecord> LiteralSort(Tournament& t) {
  std::vector<PlayerRecord> sorted;
  for (int k = 1; k <= t.playerCount - 1; ++k) SelectBestFrom(t, k);
  for (int place = 1; place <= t.playerCount; ++place) sorted.push_back(*t.players[place]);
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
    const std::vector<PlayerRecord> expected = LiteralSort(t());
    BuildRatings(ratings);
    SortRankingList(t());
    for (int place = 1; place <= count; ++place) {
      const PlayerRecord& got = *t().players[place];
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
    const std::vector<PlayerRecord> expected = LiteralSort(t());
    BuildRatings(ratings);
    SortRankingList(t());
    for (int place = 1; place <= count; ++place) {
      ASSERT_EQ(expected[place - 1].nameId, t().players[place]->nameId) << place;
    }
  }
}

TEST_F(FinalRatingTest, FastSortOfTheLargestTable) {
  std::mt19937 random(5000);
  std::vector<Real> ratings;
  for (int i = 0; i < kMaxPlayers; ++i) ratings.push_back(static_cast<Real>(random() % 40) / 8);
  BuildRatings(ratings);
  const std::vector<PlayerRecord> expected = LiteralSort(t());
  BuildRatings(ratings);
  SortRankingList(t());
  for (int place = 1; place <= kMaxPlayers; ++place) {
    ASSERT_EQ(expected[place - 1].nameId, t().players[place]->nameId) << place;
  }
}

}  // namespace
