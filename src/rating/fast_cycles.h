// The fast form of the iteration's cycles after the first: one level step
// and one strength pass, fused, over arrays of exact pairs
// (rating/pair_arithmetic.h) instead of the records.
//
// What it assumes:
//   - it is made (Make) after the first cycle has been made the checked
//     sweeps' way, from the tables as they stand then, and nothing changes
//     the tables while it is in use: it keeps no check that they are still
//     those it was made from;
//   - the x87 unit computes with the control word that every computation
//     assumes (64-bit significand, round to nearest, faults masked), as the
//     checked sweeps do.
//
// What it guarantees, for every cycle it keeps: each value that the level
// step and the strength pass would store (each strength before and after,
// absolute, game level, subjective level) and the convergence test's
// deviation has the same bits as the checked sweeps give, because each is
// formed with the same formula (rating/cycle_formulas.h), from the same
// Reals (a pair is read as its Real, exactly), with the same roundings in
// the same order. The records hold those values after WriteBack, which
// forms them again with the same formulas.
//
// When it hands back to the checked sweeps' way:
//   - Make is false, and the fast form is never taken, when a count or an
//     index lies outside what the checked first cycle would let pass, when
//     a local value cannot be a pair, or when memory runs short;
//   - TakeUp is false when a strength that the records hold cannot be a
//     pair, or when measuring it raised a fault flag;
//   - Cycle hands a cycle over whole, with the records as the cycle before
//     left them, when a fault flag was raised (kFaulted: the checked pass
//     then raises the fault at its own site) or when a game's strength sum
//     cannot be a pair (kUnpaired);
//   - after a kept cycle whose strengths cannot all be pairs, the records
//     take over: the convergence test then measures again, the checked
//     way, and raises what that measure meets.
// Within the pairs' range only the factor can fault (a weighted sum of
// exactly 0, error 200): strengths below 2^1023 give sums below 2^1030, a
// factor of at most 2^15 over the least weighted sum that is not 0 (about
// 2^-1063), local values below 2^170, so no level, term, strength, change
// or square reaches 2^4600, far from the end of the Real's range, and no
// count is 0. The flags are asked after the sums and after the pass all
// the same, and a flag there hands the cycle over.
#ifndef QUIRALEN_RATING_FAST_CYCLES_H_
#define QUIRALEN_RATING_FAST_CYCLES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/real.h"
#include "data/tournament.h"
#include "rating/pair_arithmetic.h"

/// What the fast form did in one iteration: cycles kept, cycles handed
/// over after a fault flag or for a game's sum that cannot be a pair, and
/// kept cycles after which the records took over (a strength that cannot
/// be a pair).
struct FastCycleCount {
  int kept = 0;
  int faulted = 0;
  int unpaired = 0;
  int keptThenTakenOver = 0;
};

class FastCycles {
 public:
  /// The fast form of the tournament's cycles, made by Make.
  explicit FastCycles(Tournament& tournament) : tournament_(tournament) {}

  /// False when the fast form cannot be taken (see above).
  bool Make();

  /// True while the fast form holds the state of the last cycle.
  bool active() const { return active_; }

  /// Takes up the records after a cycle of the checked sweeps' way:
  /// measures the deviation and the weighted sum the next cycle starts
  /// from, as the convergence test and the next factor do (a cycle it
  /// keeps measures its own as it goes). False, with
  /// nothing taken up, when a strength cannot be a pair or the measure
  /// faulted.
  bool TakeUp();

  /// The deviation the last cycle ended with.
  Real deviation() const { return deviation_; }

  /// One cycle: level step and strength pass. kKept: the cycle is made.
  /// Otherwise it is handed over whole, the records as the last cycle left
  /// them, the fast form left: kFaulted after a fault flag, kUnpaired when
  /// a game's sum cannot be a pair.
  enum class Outcome { kKept, kFaulted, kUnpaired };
  Outcome Cycle();

  /// Writes what the last cycle left into the records.
  void WriteBack() { WriteBack(generation_); }

  /// What this fast form has done.
  const FastCycleCount& count() const { return count_; }

 private:
  bool MakeArrays();

  Tournament& tournament_;
  void WriteBack(int generation);
  Real AbsoluteOf(int p, const Pair* sums, Real strength, Real factor) const;
  // Leaves the fast form; the records hold what the last cycle left.
  void Leave() {
    WriteBack();
    active_ = false;
  }

  Pair* Strengths(int generation) {
    return strengths_[static_cast<std::size_t>(generation % 3)].data();
  }
  Pair* Sums(int generation) { return sums_[static_cast<std::size_t>(generation & 1)].data(); }
  Real* GameLevels(int generation) {
    return gameLevels_[static_cast<std::size_t>(generation & 1)].data();
  }

  // It keeps the state at the end of the last two cycles (the last one's
  // and the one before, which a cycle that is handed over goes back to).
  // By player (1..playerCount): the strengths of three generations (after
  // the last cycle, before it, and the cycle being made). A cycle's
  // absolutes, and its strengths where a pair cannot hold them, are formed
  // again when the records are written.
  std::vector<Pair> strengths_[3];
  std::vector<int16_t> gamesPlayed_;
  // Each player's results, in the order of the games and, within a game,
  // of the results, which is the order in which the pass adds their terms:
  // those of player p are firstEntry_[p] .. firstEntry_[p + 1] - 1, each
  // with its local value (a LocalPair, its halves apart: 12 bytes, not 16)
  // and its game.
  std::vector<int32_t> firstEntry_;
  std::vector<double> valueHi_;
  std::vector<float> valueLo_;
  std::vector<int16_t> gameOf_;
  // By game (1..gameCount): the strength sums and game levels of two
  // generations, and the counts as floats (exact, and loaded faster).
  std::vector<Pair> sums_[2];
  std::vector<Real> gameLevels_[2];
  std::vector<float> resultCount_;
  std::vector<float> otherCount_;
  // The games in the order of their result counts, and their players.
  std::vector<int16_t> gameOrder_;
  std::vector<int32_t> firstPlayer_;
  std::vector<int16_t> playerOf_;
  Real factors_[2] = {};
  int16_t gamesSum_ = 0;

  // Generation 1 is the first taken up; 0 stands for no state.
  int generation_ = 0;
  int recordsAt_ = 0;
  bool active_ = false;
  Real deviation_ = 0.0L;
  Real weighted_ = 0.0L;
  FastCycleCount count_;
};

#endif  // QUIRALEN_RATING_FAST_CYCLES_H_
