#include "run/program.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/terminal_posix.h"
#include "run/run_sequence.h"

int RunOnUserTerminal() {
  std::string message;
  int exitCode;
  {
    std::unique_ptr<Terminal> terminal = OpenUserTerminal();
    Console console(*terminal);
    SetConsole(&console);
    exitCode = RunProgram(&message);
    // A runtime error message starts at the screen's cursor; the shell's
    // prompt after the run on a line of its own.
    console.EndRun(!message.empty() && terminal->ShowsStandardOutput());
    SetConsole(nullptr);
  }  // the terminal's modes are restored here
  // The runtime error message goes to standard output in one write, after
  // all console output, wherever the cursor stands.
  if (!message.empty()) {
    ssize_t ignored = ::write(1, message.data(), message.size());
    (void)ignored;
  }
  return exitCode;
}
