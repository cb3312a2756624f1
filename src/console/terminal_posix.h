// The user's real terminal.
#ifndef QUIRALEN_CONSOLE_TERMINAL_POSIX_H_
#define QUIRALEN_CONSOLE_TERMINAL_POSIX_H_

#include <memory>

#include "console/terminal.h"

/// The controlling terminal as display and keyboard (or standard input when
/// that is not a terminal). Destroying it restores the terminal's modes.
std::unique_ptr<Terminal> OpenUserTerminal();

#endif  // QUIRALEN_CONSOLE_TERMINAL_POSIX_H_
