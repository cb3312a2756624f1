// Runs a whole run in one process on an arbitrary results file: reading,
// computation and all three reports, into memory, without a terminal.
// Every input must end in a complete run or in one of the program's runtime
// errors; anything else (a crash, a sanitizer report, an uncaught exception,
// an unknown error number, an infinity or NaN in the tables) is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal.h"
#include "data/tables.h"
#include "run/file_io.h"
#include "run/run_sequence.h"
#include "support/typed_keys.h"

namespace {

struct MemoryFiles : FileSystem {
  std::string input;
  std::map<std::string, std::string> written;

  struct Input : InputFile {
    std::string bytes;
    std::string ReadAll() override { return bytes; }
    void Close() override {}
  };
  struct Output : OutputFile {
    std::string* bytes;
    void Write(const char* data, std::size_t count) override { bytes->append(data, count); }
    void Close() override {}
  };

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    if (name != "F.DAT") std::abort();
    auto file = std::make_unique<Input>();
    file->bytes = input;
    return file;
  }
  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    auto file = std::make_unique<Output>();
    file->bytes = &written[name];
    file->bytes->clear();
    return file;
  }
};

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
  MemoryFiles files;
  files.input.assign(reinterpret_cast<const char*>(data), size);
  TypedKeys keys("F\r");  // the base name and Enter
  Console console(keys);
  SetConsole(&console);
  SetFileSystem(&files);

  std::string message;
  int exitCode = 0;
  try {
    exitCode = RunProgram(&message);
  } catch (...) {
    Finding("uncaught exception", -1);
  }
  if (exitCode == 0) {
    if (!message.empty()) Finding("message after a complete run", 0);
    if (files.written.size() != 3) Finding("reports missing", int(files.written.size()));
    CheckTablesFinite();
  } else if (!IsProgramErrorNumber(exitCode)) {
    Finding("unknown runtime error number", exitCode);
  } else if (message.size() != 33) {
    Finding("malformed runtime error message", exitCode);
  }
  SetFileSystem(nullptr);
  SetConsole(nullptr);
  return 0;
}
