#include "rating/iteration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/field_format.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/ranking_points.h"
#include "data/tables.h"
#include "rating/levels.h"
#include "rating/strengths.h"
#include "rating/sweep_arithmetic.h"

int16_t passNumber;
Real deviation;

namespace {

using iteration_site::kAtPassNumber;
// Where the plain forms of the pass would raise, had they checks; they
// never do, a fault sends the work to the checked forms.
constexpr Site kAtTerm = strengths_site::kAtTerm;
constexpr Site kAtStrength = strengths_site::kAtStrength;

IterationObserver iterationObserver = nullptr;
bool fastCyclesAllowed = true;
FastCycleCount fastCycleCount;

// Shows the deviation that a convergence test has measured; true when
// converged. The threshold itself counts as converged.
bool ShowDeviation() {
  const bool converged = deviation <= convergenceThreshold;
  ShowAt(20, 16, "Abweichung vom Fixpunkt: ");
  TheConsole().Write(FormatReal(deviation, 13, 8));
  return converged;
}

// A copy of a whole Real as bytes keeps every bit and needs no slow x87
// load and store.
void CopyReal(Real& to, const Real& from) { std::memcpy(&to, &from, sizeof(Real)); }

// ---------------------------------------------------------------------------
// Each player's results, listed once when the iteration starts: the results
// of player p are resultsOf[firstOf[p] .. firstOf[p + 1] - 1], in the order
// of the games and, within a game, of the results, which is the order in
// which a pass adds their terms. The tables do not change while the
// iteration runs, so the list holds until it ends.
class ResultsOfPlayers {
 public:
  // False when the tables cannot be listed (a player number outside
  // 1..playerCount, more than 100 results in a game, a player with more
  // than 32767 results, no memory for the list): the passes then go game
  // by game.
  bool Make() {
    if (playerCount < 0 || playerCount > kMaxPlayers || gameCount < 0 ||
        gameCount > kMaxGames) {
      return false;
    }
    const int16_t count = playerCount;
    try {
      firstOf_.assign(static_cast<std::size_t>(count) + 2, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int game = 1; game <= gameCount; ++game) {
      const GameRecord& record = *games[game];
      const int16_t n = record.resultCount;
      if (n > kMaxResults) return false;
      for (int16_t i = 1; i <= n; ++i) {
        const int16_t player = record.results[i]->playerId;
        if (player < 1 || player > count) return false;
        ++firstOf_[static_cast<std::size_t>(player) + 1];
      }
    }
    // The counts become the starts.
    for (int player = 1; player <= count; ++player) {
      if (firstOf_[static_cast<std::size_t>(player) + 1] > INT16_MAX) return false;
      firstOf_[static_cast<std::size_t>(player) + 1] += firstOf_[static_cast<std::size_t>(player)];
    }
    try {
      resultsOf_.resize(static_cast<std::size_t>(firstOf_[static_cast<std::size_t>(count) + 1]));
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::vector<int32_t> next(firstOf_.begin(), firstOf_.end() - 1);
    for (int game = 1; game <= gameCount; ++game) {
      const GameRecord& record = *games[game];
      for (int16_t i = 1; i <= record.resultCount; ++i) {
        const ResultRecord* result = record.results[i];
        resultsOf_[static_cast<std::size_t>(next[static_cast<std::size_t>(result->playerId)]++)] =
            result;
      }
    }
    return true;
  }

  int32_t First(int player) const { return firstOf_[static_cast<std::size_t>(player)]; }
  const ResultRecord& At(int32_t k) const { return *resultsOf_[static_cast<std::size_t>(k)]; }

 private:
  std::vector<const ResultRecord*> resultsOf_;
  std::vector<int32_t> firstOf_;
};

// The unchecked pass player by player: each player's sum stays in a
// register while the player's terms are added in the order of the list,
// which is the order of the games and results, so every sum is rounded as
// in the pass over the games. No term reads a strength, so finishing each
// player at once gives every value that the three sweeps give. After a
// floating fault the strengths are put back and the pass is made again,
// checked, which raises the first fault in the pass's order.
void StrengthPassByPlayer(const ResultsOfPlayers& list) {
  ClearRealFaults();
  const int16_t count = playerCount;
  for (int player = 1; player <= count; ++player) {
    PlayerRecord& record = *players[player];
    CopyReal(record.previousStrength, record.strength);
    const int32_t end = list.First(player + 1);
    Real absolute = 0.0L;
    for (int32_t k = list.First(player); k < end; ++k) {
      // The product is rounded first, then the sum: two roundings.
      absolute = absolute + RankingPoints<PlainArithmetic>(list.At(k), kAtTerm);
    }
    const auto gamesPlayed = static_cast<int16_t>(end - list.First(player));
    record.gamesPlayed = gamesPlayed;
    record.absolute = absolute;
    record.strength = AverageRankingPoints<PlainArithmetic>(absolute, gamesPlayed, kAtStrength);
  }
  if (PlainArithmetic::NoFault()) return;
  RestoreStrengths(count);
  ComputeStrengthPassChecked();
}

// ---------------------------------------------------------------------------
// The fast cycle.
//
// A cycle reads each player's strength once for every result of the
// player, each game's strength sum once for every result of the game and
// each result's local value once: those values are held as pairs of
// doubles, hi + lo. hi is the Real rounded to double, lo the rest, which
// the subtraction gives exactly (it is the Real's lowest 11 bits of
// significand, at most 12 with the rounding's sign); hi + lo, added in the
// x87 unit, is the Real again, bit for bit, since the sum is exact. A zero
// keeps its sign in lo as well as in hi (-0 + -0 is -0). The pair is exact
// only while hi and lo are normal doubles: a Real of magnitude 2^1023 or
// more, or below 2^-1000 and not zero, is not made a pair, and the cycle
// that would need it takes the checked sweeps' way.
struct Pair {
  double hi;
  double lo;
};

bool Pairable(Real x) {
  const Real magnitude = std::fabs(x);
  return x == 0 || (magnitude >= 0x1p-1000L && magnitude < 0x1p+1023L);
}

Pair PairOf(Real x) {
  const auto hi = static_cast<double>(x);
  return {hi, static_cast<double>(x - static_cast<Real>(hi))};
}

// The exact sum.
inline Real RealOf(const Pair& pair) {
  return static_cast<Real>(pair.hi) + static_cast<Real>(pair.lo);
}

// One result as the pass meets it: its local value, the game whose sum it
// reads, and the game's result count less one, exact in a float.
struct Entry {
  Pair localValue;
  int32_t game;
  float otherCount;
};

// The state at the end of a cycle: the strengths after it, the strengths
// before it (which its subjective levels used), each player's absolute,
// each game's strength sum and game level, and the factor.
class FastCycles {
 public:
  // Made after the first cycle, from the tables and the list; false when a
  // local value cannot be a pair or memory runs short: the cycles then take
  // the checked sweeps' way.
  bool Make(const ResultsOfPlayers& list) {
    if (playerCount < 1 || gameCount < 1) return false;
    try {
      return MakeArrays(list);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  bool active() const { return active_; }

  // Takes up the records after a cycle of the checked sweeps' way, when
  // every strength is a pair: measures the deviation and the weighted sum
  // the next cycle starts from, as the convergence test and the next
  // factor do. False, with nothing taken up, when a strength cannot be a
  // pair or the measure faulted (the convergence test then measures again).
  bool TakeUp() {
    const int count = playerCount;
    for (int p = 1; p <= count; ++p) {
      if (!Pairable(players[p]->strength)) return false;
    }
    Real* now = Strengths(generation_);
    Real* before = Strengths(generation_ - 1);
    Pair* pairs = Pairs(generation_);
    for (int p = 1; p <= count; ++p) {
      const PlayerRecord& record = *players[p];
      CopyReal(now[p], record.strength);
      CopyReal(before[p], record.previousStrength);
      CopyReal(Absolutes(generation_)[p], record.absolute);
      pairs[p] = PairOf(record.strength);
    }
    if (!Measure(generation_)) return false;
    recordsAt_ = generation_;
    active_ = true;
    return true;
  }

  // The deviation the last cycle ended with, measured as the convergence
  // test measures it.
  Real deviation() const { return deviation_; }

  // One cycle: level step and strength pass. kKept: the cycle is made.
  // Otherwise the cycle is handed over whole, the records as the last cycle
  // left them, the fast form left: kFaulted after a fault flag, kUnpaired
  // when a game's sum cannot be a pair.
  enum class Outcome { kKept, kFaulted, kUnpaired };
  Outcome Cycle();

  // Writes what the last cycle left into the records.
  void WriteBack() { WriteBack(generation_); }

  // Leaves the fast form; the records hold what the last cycle left.
  void Leave() {
    WriteBack();
    active_ = false;
  }

 private:
  bool MakeArrays(const ResultsOfPlayers& list);
  bool Measure(int generation);
  void WriteBack(int generation);

  Real* Strengths(int generation) {
    return strengths_[static_cast<std::size_t>((generation + 3) % 3)].data();
  }
  Real* Absolutes(int generation) { return absolutes_[static_cast<std::size_t>(generation & 1)].data(); }
  Pair* Pairs(int generation) { return pairs_[static_cast<std::size_t>(generation & 1)].data(); }
  Pair* Sums(int generation) { return sums_[static_cast<std::size_t>(generation & 1)].data(); }
  Real* GameLevels(int generation) { return gameLevels_[static_cast<std::size_t>(generation & 1)].data(); }

  // By player (1..playerCount).
  std::vector<Real> strengths_[3];
  std::vector<Real> absolutes_[2];
  std::vector<Pair> pairs_[2];
  std::vector<double> gamesPlayed_;
  std::vector<int32_t> firstEntry_;
  std::vector<Entry> entries_;
  // By game (1..gameCount).
  std::vector<Pair> sums_[2];
  std::vector<Real> gameLevels_[2];
  std::vector<float> resultCount_;
  // The games in the order of their result counts, and their players.
  std::vector<int16_t> gameOrder_;
  std::vector<int32_t> firstPlayer_;
  std::vector<int16_t> playerOf_;
  Real factors_[2] = {};
  int16_t gamesSum_ = 0;

  int generation_ = 0;
  int recordsAt_ = 0;
  bool active_ = false;
  Real deviation_ = 0.0L;
  Real weighted_ = 0.0L;
};

bool FastCycles::MakeArrays(const ResultsOfPlayers& list) {
  const int count = playerCount;
  const auto playerSlots = static_cast<std::size_t>(count) + 1;
  for (auto& v : strengths_) v.assign(playerSlots, 0.0L);
  for (auto& v : absolutes_) v.assign(playerSlots, 0.0L);
  for (auto& v : pairs_) v.assign(playerSlots, Pair{});
  gamesPlayed_.assign(playerSlots, 0.0);
  firstEntry_.assign(playerSlots + 1, 0);
  const auto gameSlots = static_cast<std::size_t>(gameCount) + 1;
  for (auto& v : sums_) v.assign(gameSlots, Pair{});
  for (auto& v : gameLevels_) v.assign(gameSlots, 0.0L);
  resultCount_.assign(gameSlots, 0.0f);

  // The results of each game, by the position of the record in its game.
  int total = 0;
  int gamesSum = 0;
  for (int game = 1; game <= gameCount; ++game) {
    resultCount_[static_cast<std::size_t>(game)] = games[game]->resultCount;
    total += games[game]->resultCount;
  }
  entries_.resize(static_cast<std::size_t>(total));
  for (int p = 1; p <= count; ++p) {
    const int32_t first = list.First(p);
    const int32_t end = list.First(p + 1);
    firstEntry_[static_cast<std::size_t>(p)] = first;
    gamesPlayed_[static_cast<std::size_t>(p)] = end - first;
    gamesSum += end - first;
  }
  firstEntry_[static_cast<std::size_t>(count) + 1] = list.First(count + 1);
  if (gamesSum > INT16_MAX) return false;
  gamesSum_ = static_cast<int16_t>(gamesSum);
  // Which game each listed result belongs to: the records know their
  // players, not their games.
  std::vector<int32_t> next(firstEntry_.begin(), firstEntry_.end() - 1);
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord& result = *record.results[i];
      if (!Pairable(result.localValue)) return false;
      Entry& entry = entries_[static_cast<std::size_t>(next[static_cast<std::size_t>(result.playerId)]++)];
      entry.localValue = PairOf(result.localValue);
      entry.game = game;
      entry.otherCount = static_cast<float>(record.resultCount - 1);
    }
  }
  // Four games are summed side by side; those of like result counts end
  // together.
  gameOrder_.resize(static_cast<std::size_t>(gameCount));
  for (int game = 1; game <= gameCount; ++game) gameOrder_[static_cast<std::size_t>(game - 1)] = static_cast<int16_t>(game);
  std::stable_sort(gameOrder_.begin(), gameOrder_.end(), [](int16_t a, int16_t b) {
    return games[a]->resultCount < games[b]->resultCount;
  });
  firstPlayer_.assign(static_cast<std::size_t>(gameCount) + 1, 0);
  playerOf_.resize(static_cast<std::size_t>(total));
  int32_t at = 0;
  for (int k = 0; k < gameCount; ++k) {
    const GameRecord& record = *games[gameOrder_[static_cast<std::size_t>(k)]];
    firstPlayer_[static_cast<std::size_t>(k)] = at;
    for (int16_t i = 1; i <= record.resultCount; ++i) playerOf_[static_cast<std::size_t>(at++)] = record.results[i]->playerId;
  }
  firstPlayer_[static_cast<std::size_t>(gameCount)] = at;
  return true;
}

// The convergence test's sum and the next factor's weighted sum, from the
// strengths after the cycle of `generation` and before it, in the order of
// the players, each with the operations of its formula in their order: the
// change, its square, the sum; gamesPlayed times the strength, the sum.
// False when a flag was raised.
bool FastCycles::Measure(int generation) {
  const Real* now = Strengths(generation);
  const Real* before = Strengths(generation - 1);
  const double* gamesPlayed = gamesPlayed_.data();
  const int count = playerCount;
  ClearRealFaults();
  Real sum = 0.0L;
  Real weighted = 0.0L;
  for (int p = 1; p <= count; ++p) {
    const Real change = now[p] - before[p];
    sum = sum + change * change;
    weighted = weighted + static_cast<Real>(gamesPlayed[p]) * now[p];
  }
  if (RealFaultRaised(sum) || RealFaultRaised(weighted)) return false;
  deviation_ = sum;
  weighted_ = weighted;
  return true;
}

// The level step and the pass of one cycle, fused. The step's factor is
// the games' total over the weighted sum, one rounding. The step sums each
// game's strengths once, in the order of its results and from 0, as the
// step does (four games side by side, each its own chain, so that no sum
// waits for another). The pass then goes player by player and forms each
// subjective level it needs from its game's sum with the step's
// operations in the step's order (the sum less the player's strength, over
// the count less one, times the factor), each rounded once as the step
// rounds it, and adds the terms as the pass over the list adds them. The
// values it reads are the Reals themselves (the pairs are exact), so every
// value equals the one that the step and the pass would store and read.
FastCycles::Outcome FastCycles::Cycle() {
  const int from = generation_;
  const int to = generation_ + 1;
  const Pair* strengthPairs = Pairs(from);
  const Real* before = Strengths(from);
  Pair* sums = Sums(to);
  Real* gameLevels = GameLevels(to);
  const float* resultCount = resultCount_.data();
  const int16_t* playerOf = playerOf_.data();
  const int32_t* firstPlayer = firstPlayer_.data();
  const int16_t* order = gameOrder_.data();

  ClearRealFaults();
  const Real factor = static_cast<Real>(gamesSum_) / weighted_;
  bool pairable = true;
  auto finishGame = [&](int k, Real sum) {
    const int16_t game = order[k];
    pairable &= Pairable(sum);
    if (pairable) sums[game] = PairOf(sum);
    gameLevels[game] = sum / static_cast<Real>(resultCount[game]) * factor;
  };
  int k = 0;
  for (; k + 4 <= gameCount; k += 4) {
    const int16_t* p0 = playerOf + firstPlayer[k];
    const int16_t* p1 = playerOf + firstPlayer[k + 1];
    const int16_t* p2 = playerOf + firstPlayer[k + 2];
    const int16_t* p3 = playerOf + firstPlayer[k + 3];
    const int32_t n0 = firstPlayer[k + 1] - firstPlayer[k];
    Real s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
    int32_t i = 0;
    for (; i < n0; ++i) {
      s0 = s0 + RealOf(strengthPairs[p0[i]]);
      s1 = s1 + RealOf(strengthPairs[p1[i]]);
      s2 = s2 + RealOf(strengthPairs[p2[i]]);
      s3 = s3 + RealOf(strengthPairs[p3[i]]);
    }
    finishGame(k, s0);
    // The other three have at least as many results; each goes on alone.
    for (int32_t j = i; j < firstPlayer[k + 2] - firstPlayer[k + 1]; ++j) s1 = s1 + RealOf(strengthPairs[p1[j]]);
    finishGame(k + 1, s1);
    for (int32_t j = i; j < firstPlayer[k + 3] - firstPlayer[k + 2]; ++j) s2 = s2 + RealOf(strengthPairs[p2[j]]);
    finishGame(k + 2, s2);
    for (int32_t j = i; j < firstPlayer[k + 4] - firstPlayer[k + 3]; ++j) s3 = s3 + RealOf(strengthPairs[p3[j]]);
    finishGame(k + 3, s3);
  }
  for (; k < gameCount; ++k) {
    Real s = 0.0L;
    for (int32_t j = firstPlayer[k]; j < firstPlayer[k + 1]; ++j) s = s + RealOf(strengthPairs[playerOf[j]]);
    finishGame(k, s);
  }
  if (RealFaultRaised(gameLevels[1])) {
    Leave();
    ++fastCycleCount.faulted;
    return Outcome::kFaulted;
  }
  if (!pairable) {
    Leave();
    ++fastCycleCount.unpaired;
    return Outcome::kUnpaired;
  }

  Real* after = Strengths(to);
  Real* absolutes = Absolutes(to);
  Pair* afterPairs = Pairs(to);
  const Entry* entries = entries_.data();
  const int32_t* firstEntry = firstEntry_.data();
  const double* gamesPlayed = gamesPlayed_.data();
  const int count = playerCount;
  for (int p = 1; p <= count; ++p) {
    const Real strength = before[p];
    Real absolute = 0.0L;
    for (int32_t e = firstEntry[p]; e < firstEntry[p + 1]; ++e) {
      const Entry& entry = entries[e];
      const Real others = RealOf(sums[entry.game]) - strength;
      const Real level = others / static_cast<Real>(entry.otherCount) * factor;
      absolute = absolute + RealOf(entry.localValue) * level;
    }
    const Real average = absolute / static_cast<Real>(gamesPlayed[p]);
    absolutes[p] = absolute;
    after[p] = average;
    pairable &= Pairable(average);
    if (pairable) afterPairs[p] = PairOf(average);
  }
  if (RealFaultRaised(after[count])) {
    Leave();
    ++fastCycleCount.faulted;
    return Outcome::kFaulted;
  }
  factors_[to & 1] = factor;
  generation_ = to;
  // The next cycle needs every strength as a pair, the convergence test its
  // measure: without them the records take over, and the test measures
  // again (and raises what this measure met).
  ++fastCycleCount.kept;
  if (!pairable || !Measure(to)) {
    Leave();
    ++fastCycleCount.left;
  }
  return Outcome::kKept;
}

// The records as the cycle of `generation` left them: each player's
// strengths after and before it and absolute, each game's level, and each
// result's subjective level formed again from its game's sum, with the
// operations of the pass in their order, so with the same bits.
void FastCycles::WriteBack(int generation) {
  if (generation == recordsAt_) return;
  const Real* now = Strengths(generation);
  const Real* before = Strengths(generation - 1);
  const Real* absolutes = Absolutes(generation);
  const Pair* sums = Sums(generation);
  const Real* gameLevels = GameLevels(generation);
  const Real factor = factors_[generation & 1];
  for (int p = 1; p <= playerCount; ++p) {
    PlayerRecord& record = *players[p];
    CopyReal(record.strength, now[p]);
    CopyReal(record.previousStrength, before[p]);
    CopyReal(record.absolute, absolutes[p]);
  }
  for (int game = 1; game <= gameCount; ++game) {
    GameRecord& record = *games[game];
    CopyReal(record.gameLevel, gameLevels[game]);
    const Real sum = RealOf(sums[game]);
    const auto otherCount = static_cast<Real>(record.resultCount - 1);
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      ResultRecord& result = *record.results[i];
      result.subjectiveLevel = (sum - before[result.playerId]) / otherCount * factor;
    }
  }
  recordsAt_ = generation;
}

}  // namespace

void SetIterationObserver(IterationObserver observer) { iterationObserver = observer; }

void SetFastCycles(bool allowed) { fastCyclesAllowed = allowed; }

FastCycleCount LastFastCycles() { return fastCycleCount; }

// The first cycle is made the checked sweeps' way: its level step forms the
// relative game values, which no later cycle changes, and its checks meet
// every fault of counts and indices that the tables can hold. A later cycle
// takes the fast form while every value it reads can be a pair; a cycle the
// fast form hands over is made the checked sweeps' way from the records
// that the last cycle left, and after a fault flag with the checked pass,
// so that the fault is raised where it always has been.
void RunIteration() {
  if (iterationObserver != nullptr) iterationObserver(false);
  fastCycleCount = {};
  ResultsOfPlayers list;
  const bool listed = list.Make();
  auto strengthPass = [&] {
    if (listed) {
      StrengthPassByPlayer(list);
    } else {
      ComputeStrengthPass();
    }
  };
  strengthPass();
  ShowAt(1, 14, " Iteration unter Verwendung der Partie-Niveaus: ");
  passNumber = 0;
  FastCycles fast;
  bool fastMade = false;
  bool fastUsable = false;
  // Whatever ends the iteration early (215 at the pass number, a break at
  // the console) finds the records as the last cycle left them.
  try {
  while (true) {
    bool converged;
    if (fast.active()) {
      deviation = fast.deviation();
      converged = ShowDeviation();
    } else {
      converged = FixedPointReached();
    }
    if (converged) break;
    passNumber = CheckedAdd16(passNumber, 1, kAtPassNumber);
#ifdef QUIRALEN_FUZZ_MAX_PASSES
    if (passNumber > QUIRALEN_FUZZ_MAX_PASSES) RaiseRuntimeError(215, kAtPassNumber);
#endif
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(passNumber, 0));
    if (fast.active()) {
      const FastCycles::Outcome outcome = fast.Cycle();
      if (outcome == FastCycles::Outcome::kKept) continue;
      ComputeGameLevelStep();
      if (outcome == FastCycles::Outcome::kFaulted) {
        ComputeStrengthPassChecked();
      } else {
        strengthPass();
      }
    } else if (passNumber == 1) {
      ComputeLevelStep();
      strengthPass();
    } else {
      ComputeGameLevelStep();
      strengthPass();
    }
    if (!fastCyclesAllowed || !listed) continue;
    if (!fastMade) {
      fastMade = true;
      fastUsable = fast.Make(list);
    }
    if (fastUsable) fast.TakeUp();
  }
  } catch (...) {
    if (fast.active()) fast.WriteBack();
    throw;
  }
  if (fast.active()) fast.WriteBack();
  // Without a single cycle no level step has given the games their relative
  // value; the report shows the value a level step would give.
  if (passNumber == 0) {
    for (int game = 1; game <= gameCount; ++game) ComputeRelativeGameValue(game);
  }
  if (iterationObserver != nullptr) iterationObserver(true);
}

bool FixedPointReached() {
  // Unchecked into a sum of its own first; a fault measures again with
  // every check, which raises.
  Real sum;
  if (SumSquaredChanges(sum)) {
    deviation = sum;
  } else {
    MeasureDeviationChecked();
  }
  return ShowDeviation();
}

// Sums in place, as the checked measure always has.
void MeasureDeviationChecked() { SumSquaredChangesChecked(deviation); }
