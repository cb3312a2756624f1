// Runs a whole run in one process on an arbitrary results file: reading,
// computation and all three reports, into memory, without a terminal.
// Every input must end in a complete run or in one of the program's runtime
// errors; anything else (a crash, a sanitizer report, an uncaught exception,
// an unknown error number, an infinity or NaN in the tables) is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal.h"
#include "data/tables.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/typed_keys.h"

namespace {

bool IsProgramErrorNumber(int number) {
  switch (number) {
    case 2: case 3: case 4: case 5: case 101: case 106: case 200: case 201:
    case 203: case 205: case 207: case 215:
      return true;
    default:
      return number >= 150 && number <= 162;
  }
}

void Finding(const char* what, int number) {
  std::fprintf(stderr, "finding: %s (%d)\n", what, number);
  std::abort();
}

bool Finite(Real value) { return std::isfinite(value); }

void CheckTablesFinite() {
  for (int i = 1; i <= playerCount; ++i) {
    const PlayerRecord& p = *players[i];
    if (!Finite(p.absolute) || !Finite(p.participationFactor) ||
        !Finite(p.previousStrength) || !Finite(p.rating) || !Finite(p.strength)) {
      Finding("infinity or NaN in a player", i);
    }
  }
  for (int k = 1; k <= gameCount; ++k) {
    const GameRecord& g = *games[k];
    if (!Finite(g.referenceValue) || !Finite(g.gameLevel) || !Finite(g.relativeGameValue)) {
      Finding("infinity or NaN in a game", k);
    }
    for (int i = 1; i <= g.resultCount; ++i) {
      if (!Finite(g.results[i]->localValue) || !Finite(g.results[i]->subjectiveLevel)) {
        Finding("infinity or NaN in a result", k);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FakeFileSystem files;  // in place while it lives
  files.Put("F.DAT", std::string(reinterpret_cast<const char*>(data), size));
  TypedKeys keys("F\r");  // the base name and Enter
  Console console(keys);
  SetConsole(&console);

  std::string message;
  int exitCode = 0;
  try {
    exitCode = RunProgram(&message);
  } catch (...) {
    Finding("uncaught exception", -1);
  }
  if (exitCode == 0) {
    if (!message.empty()) Finding("message after a complete run", 0);
    if (files.Created().size() != 3) Finding("reports missing", int(files.Created().size()));
    CheckTablesFinite();
  } else if (!IsProgramErrorNumber(exitCode)) {
    Finding("unknown runtime error number", exitCode);
  } else if (message.size() != 33) {
    Finding("malformed runtime error message", exitCode);
  }
  SetConsole(nullptr);
  return 0;
}
