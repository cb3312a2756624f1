// The floor as a whole process: reads the results file named by its
// argument, or the base name on standard input followed by ".DAT" as the
// program does, computes the reference and local values and runs the iteration
// over flat arrays, and writes nothing. With --check it prints the number
// of cycles and a sum of the final strengths instead, to show that it did
// the work.
//
//   flat_floor [FILE.DAT [--check]]
#include <cstdio>
#include <cstring>
#include <string>

#include "flat_floor.h"

int main(int argc, char** argv) {
  std::string name;
  if (argc >= 2) {
    name = argv[1];
  } else {
    char line[256];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return 2;
    name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    name += ".DAT";
  }
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    std::perror(name.c_str());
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
