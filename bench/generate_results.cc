// Writes a synthetic results file to standard output.
//
//   generate_results --preset maximal --seed 1 > MAX.DAT
//   generate_results --players 800 --games 300 --results 4000 --seed 7 > T.DAT
//
// A preset gives the shape; --players, --games, --results and --pool change
// single figures of it (without a preset they start from "medium").
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "results_generator.h"

namespace {

// Returns 2 so that main can hand a refusal straight back as its exit status; a failed write gives
// 1 instead.
int Usage(const char* problem) {
  std::fprintf(stderr,
               "%s\nusage: generate_results [--preset small|medium|maximal] [--seed N]\n"
               "       [--players N] [--games N] [--results N] [--pool N]\n",
               problem);
  return 2;
}

// The whole text must be digits with an optional sign: "12x" stops at the x and "" consumes
// nothing, so both fail. A figure too large for long long comes back clamped and is left to the
// caller's range check.
bool ParseNumber(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  TournamentShape shape = *PresetShape("medium");
  bool poolGiven = false;
  unsigned long long seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (i + 1 >= argc) return Usage("missing value after an option");
    const char* value = argv[++i];
    long long number = 0;
    if (option == "--preset") {
      auto preset = PresetShape(value);
      if (!preset) return Usage("unknown preset");
      // Replaces every figure at once, so --players 800 has an effect only after --preset, not
      // before it.
      shape = *preset;
      continue;
    }
    if (!ParseNumber(value, number) || number < 0 || number > 1000000000000LL) {
      return Usage("not a number");
    }
    if (option == "--seed") {
      seed = static_cast<unsigned long long>(number);
    } else if (option == "--players") {
      shape.players = static_cast<int>(number);
    } else if (option == "--games") {
      shape.games = static_cast<int>(number);
    } else if (option == "--results") {
      shape.results = static_cast<int>(number);
    } else if (option == "--pool") {
      shape.namePool = static_cast<int>(number);
      poolGiven = true;
    } else {
      return Usage("unknown option");
    }
  }
  // Waits until all options are read, because the default follows the final player count; without
  // --pool it also replaces the preset's own pool.
  if (!poolGiven) shape.namePool = DefaultNamePool(shape.players);
  std::string problem = ShapeProblem(shape);
  if (!problem.empty()) return Usage(problem.c_str());
  std::string bytes = GenerateResults(shape, seed);
  // The flush brings out an error on bytes still buffered, such as a full disk, while the exit
  // status can still report it.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    std::perror("generate_results");
    return 1;
  }
  return 0;
}
