// The user's real terminal: terminal_posix.cc or terminal_windows.cc.
#ifndef QUIRALEN_CONSOLE_USER_TERMINAL_H_
#define QUIRALEN_CONSOLE_USER_TERMINAL_H_

#include <memory>

#include "console/terminal.h"

/// The controlling terminal as display and keyboard (or standard input when
/// that is not a terminal). Destroying it restores the terminal's modes.
std::unique_ptr<Terminal> OpenUserTerminal();

/// The first step of a run, before the terminal is opened: on Windows the
/// console shows standard output and standard error as UTF-8 (its output
/// code page) until EndConsoleRun. Elsewhere it does nothing.
void StartConsoleRun();

/// The very last step of a run, after every message: gives the console its
/// code page back, and when the console window is the program's own (on
/// Windows, a double click on the program opens one that closes with the
/// program) waits for a key, so that the window does not vanish before the
/// end has been read. Elsewhere, and in a console that others share, it
/// does nothing more.
void EndConsoleRun();

#endif  // QUIRALEN_CONSOLE_USER_TERMINAL_H_
