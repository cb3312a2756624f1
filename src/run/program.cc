#include "run/program.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/terminal_posix.h"
#include "run/diagnostics.h"
#include "run/run_sequence.h"

int RunOnUserTerminal() {
  std::string message;
  int exitCode;
  {
    std::unique_ptr<Terminal> terminal = OpenUserTerminal();
    Console console(*terminal);
    SetConsole(&console);
    exitCode = RunProgram(&message);
    // The runtime error message, and the shell after the run, start at the
    // screen's cursor.
    console.PlaceCursor();
    SetConsole(nullptr);
  }  // the terminal's modes are restored here
  // The runtime error message goes to standard output in one write, after
  // all console output, wherever the cursor stands.
  if (!message.empty()) {
    ssize_t ignored = ::write(1, message.data(), message.size());
    (void)ignored;
  }
  // Last, the explanations on standard error, when there are any.
  WriteDiagnostics(2);
  return exitCode;
}
