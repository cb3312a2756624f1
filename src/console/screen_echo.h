// The keyboard line's echo on the screen, and the "^C" of a user break:
// what the line input and the console both show, over the screen and its
// painter.
#ifndef QUIRALEN_CONSOLE_SCREEN_ECHO_H_
#define QUIRALEN_CONSOLE_SCREEN_ECHO_H_

#include "console/line_input.h"
#include "console/painter.h"
#include "console/screen.h"
#include "console/terminal.h"

/// A user break on the screen: the keys typed so far thrown away, "^C" and
/// CR LF at the cursor, drawn with the cursor placed; then UserBreak.
[[noreturn]] void ShowUserBreak(Terminal& terminal, Screen& screen, Painter& painter);

/// The echo of the keyboard line on the screen, drawn on the terminal when
/// the line input asks for it.
class ScreenEcho final : public LineEcho {
 public:
  ScreenEcho(Terminal& terminal, Screen& screen, Painter& painter)
      : terminal_(terminal), screen_(screen), painter_(painter) {}

  void EchoCharacter(char32_t character) override;
  void EraseEchoedCharacter() override;
  void ShowEcho() override;
  /// CR LF behind the line, drawn; a break pending then takes effect.
  void EndEchoedLine() override;
  [[noreturn]] void BreakLine() override;

 private:
  Terminal& terminal_;
  Screen& screen_;
  Painter& painter_;
};

#endif  // QUIRALEN_CONSOLE_SCREEN_ECHO_H_
