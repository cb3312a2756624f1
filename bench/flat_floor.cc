// The floor as a whole process: reads the results file named by its
// argument, computes the reference and local values and runs the iteration
// over flat arrays, and writes nothing. With --check it prints the number
// of cycles and a sum of the final strengths instead, to show that it did
// the work.
//
//   flat_floor FILE.DAT [--check]
#include <cstdio>
#include <cstring>
#include <string>

#include "flat_floor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: flat_floor FILE.DAT [--check]\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  FlatTournament flat = FlatTournament::Parse(text);
  flat.Prepare();
  flat.Iterate();
  if (argc > 2 && std::strcmp(argv[2], "--check") == 0) {
    long double sum = 0;
    for (long double s : flat.strength) sum += s;
    std::printf("cycles %d, players %zu, strength sum %.17Lg\n", flat.cycles,
                flat.strength.size(), sum);
  }
  return 0;
}
