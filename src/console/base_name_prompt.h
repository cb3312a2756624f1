// The prompt for the base name, which names the run's four files.
#ifndef QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_
#define QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_

#include <string>

/// Shows the prompt at column 2, row 8, and returns the keyboard line typed
/// there (at most 255 characters kept); raises what the keyboard line
/// raises.
std::string AskBaseName();

#endif  // QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_
