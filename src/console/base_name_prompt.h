// The prompt for the base name: the one place that sets baseName.
#ifndef QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_
#define QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_

/// Shows the prompt at column 2, row 8, and reads the keyboard line into
/// baseName (at most 255 characters kept); raises what the keyboard line
/// raises.
void AskBaseName();

/// Empties baseName (start-up).
void ResetBaseName();

#endif  // QUIRALEN_CONSOLE_BASE_NAME_PROMPT_H_
