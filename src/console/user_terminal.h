// The user's real terminal: terminal_posix.cc or terminal_windows.cc.
#ifndef QUIRALEN_CONSOLE_USER_TERMINAL_H_
#define QUIRALEN_CONSOLE_USER_TERMINAL_H_

#include <memory>

#include "console/terminal.h"

/// The controlling terminal as display and keyboard (or standard input when
/// that is not a terminal). Destroying it restores the terminal's modes.
std::unique_ptr<Terminal> OpenUserTerminal();

/// The very last step of a run, after every message: when the program's
/// console window is its own (on Windows, a double click on the program
/// opens one that closes with the program), waits for a key, so that the
/// window does not vanish before the end has been read. Elsewhere, and in
/// a console that others share, it does nothing.
void HoldOwnConsoleWindow();

#endif  // QUIRALEN_CONSOLE_USER_TERMINAL_H_
