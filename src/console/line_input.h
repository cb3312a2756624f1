// The keyboard line: one line typed at the prompt, with echo and the few
// editing keys of the line input, or one line of keys piped from a file.
#ifndef QUIRALEN_CONSOLE_LINE_INPUT_H_
#define QUIRALEN_CONSOLE_LINE_INPUT_H_

#include <cstddef>
#include <string>

#include "console/terminal.h"

/// Where the line input shows its echo, drawn on the terminal when the
/// input asks for it (ScreenEcho shows it on the console's screen).
class LineEcho {
 public:
  /// Puts the character at the cursor.
  virtual void EchoCharacter(char32_t character) = 0;
  /// Backspace, blank, backspace.
  virtual void EraseEchoedCharacter() = 0;
  /// Draws the changes and places the terminal's cursor.
  virtual void ShowEcho() = 0;
  /// CR LF at the cursor behind the line, drawn with the cursor placed.
  virtual void EndEchoedLine() = 0;
  /// "^C" CR LF, then UserBreak.
  [[noreturn]] virtual void BreakLine() = 0;

 protected:
  ~LineEcho() = default;
};

/// Reads one line from the terminal's keys and echoes it.
class LineInput {
 public:
  LineInput(Terminal& terminal, LineEcho& echo) : terminal_(terminal), echo_(echo) {}

  /// The line with echo and editing (raw bytes as typed); acts on a break at
  /// once. Keys from a file or pipe are taken as they stand, every byte up
  /// to CR, LF or the end; 201 for more than 255 of them.
  std::string ReadLine();

  // The longest line and the most characters that a typed line holds.
  static constexpr std::size_t kMaxLineBytes = 255;
  static constexpr int kMaxLineCharacters = 126;

 private:
  /// The typed line, edited as it is typed.
  std::string ReadTypedLine();
  /// The piped line: every byte up to its end, echoed; 201 beyond 255.
  std::string ReadScriptLine();

  Terminal& terminal_;
  LineEcho& echo_;
};

#endif  // QUIRALEN_CONSOLE_LINE_INPUT_H_
