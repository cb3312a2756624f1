#include "rating/final_rating.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/tables.h"
#include "data/tournament.h"

namespace {

constexpr Site kAtPlayer{unit::kFinalRating, 0x0001};
constexpr Site kAtTotal{unit::kFinalRating, 0x0002};
constexpr Site kAtMeanGames{unit::kFinalRating, 0x0003};
constexpr Site kAtDenominatorSum{unit::kFinalRating, 0x0004};
constexpr Site kAtDenominator{unit::kFinalRating, 0x0005};
constexpr Site kAtFactor{unit::kFinalRating, 0x0006};
constexpr Site kAtRating{unit::kFinalRating, 0x0007};

// An integer whose order is the order of finite Reals under <, both zeros
// equal: the exponent and the significand of the magnitude (a subnormal's
// exponent field is 0 and its significand lacks the leading bit, so it
// stays below every normal number), negated for a negative sign.
using RatingKey = __int128;

RatingKey KeyOf(Real rating) {
  uint64_t significand;
  uint16_t signAndExponent;
  std::memcpy(&significand, &rating, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&rating) + 8,
              sizeof signAndExponent);
  const RatingKey magnitude =
      (static_cast<RatingKey>(signAndExponent & 0x7FFF) << 64) | significand;
  return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// The selection sort, simulated in O(n log n). A tournament tree over the
// places holds at every node the place that the selection sort's scan
// (the best of places k..playerCount brought to place k) would pick within
// the node's range: the highest rating, and of equal ratings
// the lowest place (the scan replaces its best only on a strictly higher
// rating). Places already sorted are out of the tree. Each step reads the
// root, swaps exactly as the selection sort does, takes place k out and
// updates the one place whose contents changed, so the permutation is the
// selection sort's own, ties included. The ratings are compared through
// their keys, held by place beside the tree, so that no comparison reaches
// into the records.
class SelectionTree {
 public:
  void Sort(Tournament& tournament) {
    const int count = tournament.playerCount;
    leaves_ = 1;
    while (leaves_ < count) leaves_ *= 2;
    for (int place = 1; place <= count; ++place) key_[place] = KeyOf(tournament.players[place]->rating);
    for (int i = 0; i < leaves_; ++i) node_[leaves_ + i] = i < count ? i + 1 : 0;
    for (int i = leaves_ - 1; i >= 1; --i) node_[i] = Better(node_[2 * i], node_[2 * i + 1]);
    for (int k = 1; k <= count - 1; ++k) {
      const int best = node_[1];
      SwapPlayerRecords(tournament, k, best);
      std::swap(key_[k], key_[best]);
      Set(k, 0);
      if (best != k) Set(best, best);
    }
  }

 private:
  // The winner of two subtrees, a left of b; 0 stands for no place.
  int16_t Better(int16_t a, int16_t b) const {
    if (a == 0) return b;
    if (b == 0) return a;
    return key_[a] < key_[b] ? b : a;
  }

  void Set(int place, int16_t value) {
    int i = leaves_ + place - 1;
    node_[i] = value;
    for (i /= 2; i >= 1; i /= 2) node_[i] = Better(node_[2 * i], node_[2 * i + 1]);
  }

  static constexpr int kMaxLeaves = 8192;  // a power of two above 5000
  static_assert(kMaxLeaves >= kMaxPlayers);
  int leaves_ = 1;
  int16_t node_[2 * kMaxLeaves];
  RatingKey key_[kMaxPlayers + 1];
};

// Scratch of the sort, 112 KiB: kept here rather than on the stack.
SelectionTree selectionTree;

// The factor and rating of one player, with the mean games per player.
void ComputeFinalRating(Tournament& tournament, int player, Real meanGames) {
  PlayerRecord& record = tournament.PlayerAt(player, kAtPlayer);
  const Real games = static_cast<Real>(record.gamesPlayed);
  // (gamesPlayed + m) - 1.0, then the quotient: three roundings.
  const Real sum = Add(games, meanGames, kAtDenominatorSum);
  const Real denominator = Subtract(sum, 1.0L, kAtDenominator);
  record.participationFactor = Divide(games, denominator, kAtFactor);
  record.rating = Multiply(record.strength, record.participationFactor, kAtRating);
}

}  // namespace

void ComputeFinalRatings(Tournament& tournament) {
  const int16_t playerCount = tournament.playerCount;
  int32_t total = 0;
  for (int player = 1; player <= playerCount; ++player) {
    total = CheckedAdd32(total, tournament.PlayerAt(player, kAtPlayer).gamesPlayed, kAtTotal);
  }
  if (playerCount < 1) return;
  // The same quotient for every player.
  const Real meanGames = Divide(static_cast<Real>(total),
                                static_cast<Real>(playerCount), kAtMeanGames);
  for (int player = 1; player <= playerCount; ++player) {
    ComputeFinalRating(tournament, player, meanGames);
  }
}

void SortRankingList(Tournament& tournament) {
  ShowAt(1, 19, " Sortieren der Rangliste aller Spieler");
  selectionTree.Sort(tournament);
}

void SwapPlayerRecords(Tournament& tournament, int a, int b) {
  std::swap(tournament.PlayerAt(a, kAtPlayer), tournament.PlayerAt(b, kAtPlayer));
}
