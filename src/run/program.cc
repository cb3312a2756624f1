#include "run/program.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "console/user_terminal.h"
#include "run/run_sequence.h"

namespace {

// Memory ran out while the terminal was prepared or given back.
constexpr Site kAtTerminalMemory{unit::kRunSequence, 0x0003};

// Two reserves of memory, held from the start and given back when they
// are needed:
// - 32 KiB for the new-handler. When an allocation fails, the handler gives
//   it back and the failure is thrown, so that the exception, the unwinding
//   and the message still find room; without it an exhausted heap could not
//   even allocate the exception, and std::terminate would end the process
//   without a message. Small enough to come from the heap itself, so that
//   freeing it leaves it there for the next allocations.
// - 64 KiB for the diagnostics, given back just before a run's warnings or
//   its explanation are formed, so that these and their first lines find
//   room after a run that used up the rest.
constexpr std::size_t kHandlerReserveBytes = 32 * 1024;
constexpr std::size_t kDiagnosticsReserveBytes = 64 * 1024;
void* handlerReserve = nullptr;
void* diagnosticsReserve = nullptr;

void GiveBackHandlerReserve() {
  std::free(handlerReserve);
  handlerReserve = nullptr;
  std::set_new_handler(nullptr);  // a later failure throws at once
  throw std::bad_alloc();
}

void GiveBackDiagnosticsReserve() {
  std::free(diagnosticsReserve);
  diagnosticsReserve = nullptr;
}

// False when not even the new-handler's reserve fits: then nothing could
// be thrown. The diagnostics do without theirs when it does not fit.
bool HoldReserves() {
  handlerReserve = std::malloc(kHandlerReserveBytes);
  if (handlerReserve == nullptr) return false;
  std::set_new_handler(GiveBackHandlerReserve);
  diagnosticsReserve = std::malloc(kDiagnosticsReserveBytes);
  SetBeforeExplaining(GiveBackDiagnosticsReserve);
  return true;
}

}  // namespace

int RunOnUserTerminal() {
  // Before anything is computed: the precision and the rounding of every
  // Real operation.
  SetRealControlWord();
  StartConsoleRun();
  // Before anything is opened: a report must never become standard output.
  OpenStandardDescriptors();
  // The message is made in place, without the heap, when memory ran out
  // outside the run itself.
  RuntimeErrorText fixedMessage = "";
  if (!HoldReserves()) {
    FormatRuntimeErrorMessage(fixedMessage, 203, kAtTerminalMemory);
    WriteAll(1, fixedMessage);
    WriteDiagnosticsLost(2);
    EndConsoleRun();
    return 203;
  }
  std::string message;
  int exitCode;
  // Kept until the diagnostics are written: they quote its held text.
  Evaluation run;
  try {
    std::unique_ptr<Terminal> terminal = OpenUserTerminal();
    Console console(*terminal);
    SetConsole(&console);
    exitCode = RunProgram(run, &message);
    // A runtime error message starts at the screen's cursor; the shell's
    // prompt after the run on a line of its own.
    console.EndRun(!message.empty() && terminal->ShowsStandardOutput());
    SetConsole(nullptr);
  } catch (const std::bad_alloc&) {  // the terminal's modes are restored
    SetConsole(nullptr);
    exitCode = 203;
    message.clear();
    FormatRuntimeErrorMessage(fixedMessage, 203, kAtTerminalMemory);
    TheDiagnostics().MarkLost();
  }
  // The runtime error message goes to standard output after all console
  // output, wherever the cursor stands; a write that a signal interrupts or
  // that a pipe takes only in part goes on with the rest.
  WriteAll(1, message.empty() ? std::string_view(fixedMessage) : std::string_view(message));
  // Last, the explanations on standard error, when there are any.
  WriteDiagnostics(2);
  EndConsoleRun();
  return exitCode;
}
