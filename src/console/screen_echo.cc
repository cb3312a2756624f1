#include "console/screen_echo.h"

#include "base/runtime_error.h"

void ShowUserBreak(Terminal& terminal, Screen& screen, Painter& painter) {
  terminal.DiscardKeys();
  screen.Put(U'^');
  screen.Put(U'C');
  screen.CarriageReturn();
  screen.LineFeed();
  painter.Paint(screen, true);
  throw UserBreak{};
}

void ScreenEcho::EchoCharacter(char32_t character) { screen_.Put(character); }

void ScreenEcho::EraseEchoedCharacter() {
  screen_.Backspace();
  screen_.Put(U' ');
  screen_.Backspace();
}

void ScreenEcho::ShowEcho() { painter_.Paint(screen_, true); }

void ScreenEcho::EndEchoedLine() {
  // As a write of CR LF would: drawn, then a break heard, then the cursor
  // placed behind it.
  screen_.PutText("\r\n");
  painter_.Paint(screen_, false);
  if (terminal_.BreakPending()) ShowUserBreak(terminal_, screen_, painter_);
  painter_.Paint(screen_, true);
}

void ScreenEcho::BreakLine() { ShowUserBreak(terminal_, screen_, painter_); }
