// The floor the program is held against: the same long double operations in
// the same order as the program's iteration, plainly, over flat arrays, one
// entry per player and per result, the results of all games back to back in
// file order. The phase benchmarks time one cycle of it; bench/flat_floor
// runs it as a whole process (parse the file, iterate, write nothing); a
// test compares it with the program to the last bit, so that the copy
// cannot drift from what the program computes.
#ifndef QUIRALEN_BENCH_FLAT_FLOOR_H_
#define QUIRALEN_BENCH_FLAT_FLOOR_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Plain operations: what the floor does.
struct FloorPlainOps {
  static long double Add(long double a, long double b) { return a + b; }
  static long double Subtract(long double a, long double b) { return a - b; }
  static long double Multiply(long double a, long double b) { return a * b; }
  static long double Divide(long double a, long double b) { return a / b; }
  static int16_t Add16(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }
};

struct FlatTournament {
  std::vector<int> gameStart, gameSize;   // per game
  std::vector<long double> referenceValue, gameLevel, relativeGameValue;
  std::vector<int> player;                // per result: 0-based player
  std::vector<int32_t> points;
  std::vector<long double> localValue, subjectiveLevel;
  std::vector<int16_t> gamesPlayed;       // per player
  std::vector<long double> absolute, previousStrength, strength;
  int cycles = 0;

  /// The games of a results file as text: a title line, a count line, then
  /// that many lines of points and name; lines that begin with '*' are
  /// comments. Only well-formed files (those of the generator) are meant.
  static FlatTournament Parse(std::string_view text) {
    FlatTournament f;
    std::unordered_map<std::string_view, int> numbers;
    std::size_t at = 0;
    auto line = [&]() {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view l = text.substr(at, end - at);
      at = end + 1;
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      return l;
    };
    while (at < text.size()) {
      std::string_view title = line();
      if (title.empty() || title[0] == '*') continue;
      const int n = std::atoi(std::string(line()).c_str());
      f.gameStart.push_back(static_cast<int>(f.player.size()));
      f.gameSize.push_back(n);
      for (int i = 0; i < n; ++i) {
        std::string_view l = line();
        std::size_t k = 0;
        while (k < l.size() && l[k] == ' ') ++k;
        std::size_t digits = k;
        while (digits < l.size() && l[digits] != ' ') ++digits;
        f.points.push_back(std::atoi(std::string(l.substr(k, digits - k)).c_str()));
        // The name with its leading blank, cut to 50 bytes.
        std::string_view name = l.substr(digits).substr(0, 50);
        auto [it, added] = numbers.try_emplace(name, static_cast<int>(numbers.size()));
        f.player.push_back(it->second);
      }
    }
    const std::size_t players = numbers.size();
    f.gamesPlayed.assign(players, 0);
    f.absolute.assign(players, 0);
    f.previousStrength.assign(players, 0);
    f.strength.assign(players, 0);
    f.referenceValue.assign(f.gameSize.size(), 0);
    f.gameLevel.assign(f.gameSize.size(), 1);
    f.relativeGameValue.assign(f.gameSize.size(), 0);
    f.localValue.assign(f.player.size(), 0);
    f.subjectiveLevel.assign(f.player.size(), 1);
    return f;
  }

  /// Reference values and local values, as after reading.
  void Prepare() {
    for (std::size_t g = 0; g < gameSize.size(); ++g) {
      const int n = gameSize[g];
      const std::size_t first = static_cast<std::size_t>(gameStart[g]);
      long double weighted = 0;
      int32_t weightSum = 0;
      for (int i = 1; i <= n; ++i) {
        const int32_t w = i <= (n + 1) / 2 ? i : n + 1 - i;
        weightSum += w;
        weighted += static_cast<long double>(points[first + static_cast<std::size_t>(i - 1)] * w);
      }
      referenceValue[g] = weighted / static_cast<long double>(weightSum);
      for (std::size_t r = first; r < first + static_cast<std::size_t>(n); ++r) {
        localValue[r] = static_cast<long double>(points[r]) / referenceValue[g];
      }
    }
  }

  template <typename Ops = FloorPlainOps>
  void StrengthPass() {
    const std::size_t players = strength.size();
    for (std::size_t p = 0; p < players; ++p) {
      previousStrength[p] = strength[p];
      strength[p] = 0;
      absolute[p] = 0;
      gamesPlayed[p] = 0;
    }
    const std::size_t results = player.size();
    for (std::size_t r = 0; r < results; ++r) {
      const std::size_t p = static_cast<std::size_t>(player[r]);
      gamesPlayed[p] = Ops::Add16(gamesPlayed[p], 1);
      long double term = Ops::Multiply(localValue[r], subjectiveLevel[r]);
      absolute[p] = Ops::Add(absolute[p], term);
    }
    for (std::size_t p = 0; p < players; ++p) {
      strength[p] = Ops::Divide(absolute[p], static_cast<long double>(gamesPlayed[p]));
    }
  }

  template <typename Ops = FloorPlainOps>
  void LevelStep() {
    long double weighted = 0;
    int16_t games = 0;
    for (std::size_t p = 0; p < strength.size(); ++p) {
      long double product = Ops::Multiply(static_cast<long double>(gamesPlayed[p]), strength[p]);
      weighted = Ops::Add(weighted, product);
      games = Ops::Add16(games, gamesPlayed[p]);
    }
    const long double factor = Ops::Divide(static_cast<long double>(games), weighted);
    for (std::size_t g = 0; g < gameSize.size(); ++g) {
      const std::size_t first = static_cast<std::size_t>(gameStart[g]);
      const std::size_t end = first + static_cast<std::size_t>(gameSize[g]);
      const int n = gameSize[g];
      // The players' strengths wait in the subjective levels they replace.
      long double sum = 0;
      for (std::size_t r = first; r < end; ++r) {
        subjectiveLevel[r] = strength[static_cast<std::size_t>(player[r])];
        sum = Ops::Add(sum, subjectiveLevel[r]);
      }
      const long double others = static_cast<long double>(n - 1);
      for (std::size_t r = first; r < end; ++r) {
        long double difference = Ops::Subtract(sum, subjectiveLevel[r]);
        long double quotient = Ops::Divide(difference, others);
        subjectiveLevel[r] = Ops::Multiply(quotient, factor);
      }
      long double mean = Ops::Divide(sum, static_cast<long double>(n));
      gameLevel[g] = Ops::Multiply(mean, factor);
    }
    for (std::size_t g = 0; g < gameSize.size(); ++g) {
      const std::size_t first = static_cast<std::size_t>(gameStart[g]);
      const std::size_t end = first + static_cast<std::size_t>(gameSize[g]);
      long double sum = 0;
      for (std::size_t r = first; r < end; ++r) {
        sum = Ops::Add(sum, static_cast<long double>(points[r]));
      }
      long double scaled =
          Ops::Multiply(static_cast<long double>(gameSize[g]), referenceValue[g]);
      relativeGameValue[g] = Ops::Divide(sum, scaled);
    }
  }

  /// The sum of the squared changes of all strengths.
  long double Deviation() const {
    long double sum = 0;
    for (std::size_t p = 0; p < strength.size(); ++p) {
      const long double change = strength[p] - previousStrength[p];
      sum = sum + change * change;
    }
    return sum;
  }

  /// The whole iteration from the first strength pass until the deviation
  /// is at most 1e-8; cycles counts the level steps.
  void Iterate() {
    StrengthPass();
    cycles = 0;
    while (!(Deviation() <= 1e-8L)) {
      ++cycles;
      LevelStep();
      StrengthPass();
    }
  }
};

#endif  // QUIRALEN_BENCH_FLAT_FLOOR_H_
