// Runs a whole run in one process on an arbitrary results file: reading,
// computation and all three reports, into memory, without a terminal.
// An input that begins with byte 1 brings its own base name: the bytes
// after it up to the first CR or LF are piped as the base name line, and
// the rest after that line end is the results file.
// Every input must end in a complete run or in one of the program's runtime
// errors; anything else (a crash, a sanitizer report, an uncaught exception,
// an unknown error number, an infinity or NaN in the tables) is a finding.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The page must stay well-formed: no control byte but tab and the line ends.
void CheckPageBytes(const std::string& page) {
  for (unsigned char byte : page) {
    if (byte < 32 && byte != '\t' && byte != '\r' && byte != '\n') {
      Finding("control byte in the page", byte);
    }
  }
}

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
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string base = "F";
  std::string keys = "F\r";  // the base name and Enter
  const bool piped = !input.empty() && input[0] == '\x01';
  if (piped) {
    input.remove_prefix(1);
    std::size_t end = std::min(input.find_first_of("\r\n"), input.size());
    base = std::string(input.substr(0, end));
    keys = std::string(input.substr(0, end + 1));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  FakeFileSystem files;  // in place while it lives
  files.Put(base + ".DAT", std::string(input));
  TypedKeys terminal(keys, false, piped);
  Console console(terminal);
  SetConsole(&console);

  std::string message;
  int exitCode = 0;
  try {
    exitCode = RunProgram(&message);
  } catch (...) {
    Finding("uncaught exception", -1);
  }
  if (files.Contents(base + ".DAT") != input) Finding("results file changed", exitCode);
  // A piped line is the base name as it stands, or no base name at all.
  if (piped && base.size() > 255 && exitCode != 201) Finding("piped line beyond 255", exitCode);
  if (piped && base.size() > 251 && base.size() <= 255 && exitCode != 2) {
    Finding("base name without room for the extension", exitCode);
  }
  if (exitCode == 0) {
    if (!message.empty()) Finding("message after a complete run", 0);
    const std::vector<std::string> reports = {base + ".PAR", base + ".LST", base + ".HTM"};
    if (files.Created() != reports) Finding("reports missing", int(files.Created().size()));
    CheckTablesFinite();
    CheckPageBytes(files.Contents(base + ".HTM"));
  } else if (!IsProgramErrorNumber(exitCode)) {
    Finding("unknown runtime error number", exitCode);
  } else if (message.size() != 33) {
    Finding("malformed runtime error message", exitCode);
  }
  SetConsole(nullptr);
  return 0;
}
