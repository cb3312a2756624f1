#include "console/console.h"

#include "run/runtime_error.h"

namespace {

constexpr Site kAtMoveZeroBasedOverflow{unit::kConsole, 0x0001};
constexpr Site kAtMoveZeroBasedRange{unit::kConsole, 0x0002};

// The console of a run without a terminal: nothing drawn, no keys.
struct NoTerminal : Terminal {
  bool HasDisplay() const override { return false; }
  void Send(std::string_view) override {}
  void SetLineInput(bool) override {}
  int ReadByte(int) override { return kEndOfInput; }
  bool BreakPending() override { return false; }
  void DiscardKeys() override {}
};

NoTerminal noTerminal;
Console quietConsole(noTerminal);
Console* consoleInUse = &quietConsole;

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::ClearScreen() {
  screen_.Clear();
  Show();
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
}

void Console::MoveCursorZeroBased(int16_t x, int16_t y) {
  int16_t column = CheckedAdd16(x, 1, kAtMoveZeroBasedOverflow);
  int16_t row = CheckedAdd16(y, 1, kAtMoveZeroBasedOverflow);
  CheckIndex(column, 0, 255, kAtMoveZeroBasedRange);
  CheckIndex(row, 0, 255, kAtMoveZeroBasedRange);
  MoveCursor(column, row);
}

void Console::Write(std::string_view text) {
  for (char byte : text) {
    unsigned char b = static_cast<unsigned char>(byte);
    if (b == 13) {
      screen_.CarriageReturn();
    } else if (b == 10) {
      screen_.LineFeed();
    } else {
      screen_.Put(Cp437ToUnicode(b));
    }
  }
  Show();
  CheckBreak();
}

void Console::WriteLineEnd() { Write("\r\n"); }

std::string Console::ReadKeyboardLine() {
  // Placeholder: the line editor replaces this.
  std::string line;
  for (;;) {
    int key = terminal_.ReadByte(-1);
    if (key < 0 || key == 13 || key == 10) break;
    line += static_cast<char>(key);
  }
  WriteLineEnd();
  return line;
}

void Console::CheckBreak() {
  if (!terminal_.BreakPending()) return;
  terminal_.DiscardKeys();
  screen_.Put(U'^');
  screen_.Put(U'C');
  screen_.CarriageReturn();
  screen_.LineFeed();
  Show();
  throw UserBreak{};
}

void Console::Show() {
  // Placeholder: the painter sends only the changed cells.
}

Console& TheConsole() { return *consoleInUse; }

void SetConsole(Console* console) {
  consoleInUse = console != nullptr ? console : &quietConsole;
}

void ShowAt(int column, int row, std::string_view text) {
  Console& console = TheConsole();
  console.MoveCursor(column, row);
  console.Write(text);
}
