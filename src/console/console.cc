/*
 * Ties a screen model to a terminal: text goes into the screen first, the painter then sends the
 * cells that differ, and a pending break is acted on last. MoveCursor touches only the model; the
 * terminal's cursor follows when cells are painted or its placement is asked for. A global pointer
 * names the console in use and starts at one that shows nothing, so callers need no null check.
 */
#include "console/console.h"

#include "base/runtime_error.h"
#include "console/line_input.h"
#include "console/screen_echo.h"

namespace {

constexpr Site kAtMoveZeroBasedOverflow{unit::kConsole, 0x0001};
constexpr Site kAtMoveZeroBasedRange{unit::kConsole, 0x0002};

// The console of a run without a terminal: nothing drawn, no keys.
struct NoTerminal : Terminal {
  bool HasDisplay() const override { return false; }
  void Send(std::string_view) override {}
  void SetLineInput(bool) override {}
  // The input ends at once, so a keyboard line read here comes back empty instead of waiting.
  int ReadByte(int) override { return kEndOfInput; }
  bool BreakPending() override { return false; }
  void DiscardKeys() override {}
};

// Must stand before quietConsole, whose painter asks the terminal for its window size while it is
// constructed.
NoTerminal noTerminal;
Console quietConsole(noTerminal);
Console* consoleInUse = &quietConsole;

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal), painter_(terminal) {}

void Console::ClearScreen() {
  screen_.Clear();
  painter_.ClearTerminal();
  Show();
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
}

void Console::MoveCursorZeroBased(int16_t x, int16_t y) {
  // For x = 32767 the addition raises 215; for 255 the sum 256 raises 201; -1 gives 0, which
  // passes the check and is then ignored by the screen.
  int16_t column = CheckedAdd16(x, 1, kAtMoveZeroBasedOverflow);
  CheckIndex(column, 0, 255, kAtMoveZeroBasedRange);
  int16_t row = CheckedAdd16(y, 1, kAtMoveZeroBasedOverflow);
  CheckIndex(row, 0, 255, kAtMoveZeroBasedRange);
  MoveCursor(column, row);
}

void Console::Write(std::string_view text) {
  // The same text again from the same cell, onto the cells that the last
  // write left unchanged: it changes nothing again and leaves the cursor
  // where that write left it (the reading messages, tens of thousands of
  // times).
  if (repeated_.column != 0 && screen_.changes() == repeated_.changes &&
      screen_.cursorColumn() == repeated_.column && screen_.cursorRow() == repeated_.row &&
      text == repeated_.text) {
    screen_.MoveCursor(repeated_.endColumn, repeated_.endRow);
    CheckBreak();
    return;
  }
  const uint64_t changesBefore = screen_.changes();
  const int column = screen_.cursorColumn();
  const int row = screen_.cursorRow();
  screen_.PutText(text);
  // A write that changes cells is not recorded. The same text written again changes nothing and is
  // recorded here, and the third write takes the short way above. A cell changed in between raises
  // the count and voids the record.
  if (screen_.changes() == changesBefore) {
    repeated_.column = column;
    repeated_.row = row;
    repeated_.endColumn = screen_.cursorColumn();
    repeated_.endRow = screen_.cursorRow();
    repeated_.changes = changesBefore;
    repeated_.text.assign(text);
  }
  Show();
  CheckBreak();
}

void Console::WriteLineEnd() { Write("\r\n"); }

void Console::CheckBreak() {
  if (terminal_.BreakPending()) Break();
}

void Console::Break() { ShowUserBreak(terminal_, screen_, painter_); }

std::string Console::ReadKeyboardLine() {
  ScreenEcho echo(terminal_, screen_, painter_);
  return LineInput(terminal_, echo).ReadLine();
}

void Console::PlaceCursor() { Show(true); }

void Console::EndRun(bool messageFollows) {
  Show(true);
  if (!terminal_.HasDisplay() || messageFollows) return;
  if (!painter_.CursorAtLineStart()) terminal_.Send("\r\n");
}

void Console::Show(bool placeCursor) { painter_.Paint(screen_, placeCursor); }

Console& TheConsole() { return *consoleInUse; }

void SetConsole(Console* console) {
  // Only the pointer is kept, so an installed console must outlive its use here.
  consoleInUse = console != nullptr ? console : &quietConsole;
}

void ShowAt(int column, int row, std::string_view text) {
  Console& console = TheConsole();
  console.MoveCursor(column, row);
  console.Write(text);
}
