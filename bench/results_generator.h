// Synthetic results files for measurements: players with a hidden strength,
// games of mostly three to eight players, points that favour the stronger
// players. The same shape and seed give the same bytes on every machine.
#ifndef QUIRALEN_BENCH_RESULTS_GENERATOR_H_
#define QUIRALEN_BENCH_RESULTS_GENERATOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The size of a generated tournament.
struct TournamentShape {
  int players;     // distinct names, 2..5000; every one plays at least once
  int games;       // 1..2000
  int results;     // in all games together, players..32767, 2..100 per game
  int namePool;    // name bytes in all, each name counted with its blank
};

/// The named shapes: "small", "medium" and "maximal" (every limit at its
/// bound: 5000 players, 2000 games, 32767 results, a 60000-byte pool).
std::optional<TournamentShape> PresetShape(std::string_view name);

/// The name pool that a shape of that many players gets by default: twelve
/// bytes per name on average, the 60000 bytes of the table at most.
int DefaultNamePool(int players);

/// Why the shape cannot be written as a valid file; "" when it can.
std::string ShapeProblem(const TournamentShape& shape);

/// A complete results file (CR LF lines) of that shape. The shape must be
/// valid (ShapeProblem returns "").
std::string GenerateResults(const TournamentShape& shape, uint64_t seed);

#endif  // QUIRALEN_BENCH_RESULTS_GENERATOR_H_
