#include "run/program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "console/terminal_posix.h"
#include "run/run_sequence.h"

namespace {

// Memory ran out while the terminal was prepared or given back.
constexpr Site kAtTerminalMemory{unit::kRunSequence, 0x0003};

// Memory held back from the start: when an allocation fails, it is given
// back before the failure is thrown, so that the exception itself, the
// unwinding and the message still find room. Without it a failure with the
// heap exhausted could not even allocate its exception and would end the
// process in std::terminate, without a message. Small enough to come from
// the heap itself, so that freeing it leaves it there for the next ones.
constexpr std::size_t kReserveBytes = 32 * 1024;
void* reserve = nullptr;

void GiveBackReserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);  // a later failure throws at once
  throw std::bad_alloc();
}

// False when not even the reserve fits: then nothing could be thrown.
bool HoldReserve() {
  reserve = std::malloc(kReserveBytes);
  if (reserve == nullptr) return false;
  std::set_new_handler(GiveBackReserve);
  return true;
}

// The message of a 203 made without the heap.
void FormatMemoryMessage(char (&out)[64], Site site) {
  std::snprintf(out, sizeof out, "Runtime error 203 at %04X:%04X.\r\n", site.unit, site.point);
}

}  // namespace

int RunOnUserTerminal() {
  // Before anything is opened: a report must never become standard output.
  OpenStandardDescriptors();
  // The message is made in place, without the heap, when memory ran out
  // outside the run itself.
  char fixedMessage[64] = "";
  if (!HoldReserve()) {
    FormatMemoryMessage(fixedMessage, kAtTerminalMemory);
    WriteAll(1, fixedMessage);
    WriteDiagnosticsLost(2);
    return 203;
  }
  ReserveDiagnosticsMemory();
  std::string message;
  int exitCode;
  try {
    std::unique_ptr<Terminal> terminal = OpenUserTerminal();
    Console console(*terminal);
    SetConsole(&console);
    exitCode = RunProgram(&message);
    // A runtime error message starts at the screen's cursor; the shell's
    // prompt after the run on a line of its own.
    console.EndRun(!message.empty() && terminal->ShowsStandardOutput());
    SetConsole(nullptr);
  } catch (const std::bad_alloc&) {  // the terminal's modes are restored
    SetConsole(nullptr);
    exitCode = 203;
    message.clear();
    FormatMemoryMessage(fixedMessage, kAtTerminalMemory);
    TheDiagnostics().MarkLost();
  }
  // The runtime error message goes to standard output after all console
  // output, wherever the cursor stands; a write that a signal interrupts or
  // that a pipe takes only in part goes on with the rest.
  WriteAll(1, message.empty() ? std::string_view(fixedMessage) : std::string_view(message));
  // Last, the explanations on standard error, when there are any.
  WriteDiagnostics(2);
  return exitCode;
}
