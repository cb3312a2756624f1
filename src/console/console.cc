#include "console/console.h"

#include <algorithm>

#include "run/base/runtime_error.h"

namespace {

constexpr Site kAtMoveZeroBasedOverflow{unit::kConsole, 0x0001};
constexpr Site kAtMoveZeroBasedRange{unit::kConsole, 0x0002};

// Marks a cell whose content the terminal is not known to show.
constexpr char32_t kUnknownCell = 0xFFFFFFFF;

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

// The row when exactly one row changed, otherwise 0.
int OnlyChangedRow(uint32_t changedRows) {
  if (changedRows == 0 || (changedRows & (changedRows - 1)) != 0) return 0;
  int row = 1;
  while ((changedRows & 1) == 0) {
    changedRows >>= 1;
    ++row;
  }
  return row;
}

void AppendCursorPosition(std::string& out, int column, int row) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

}  // namespace

Console::~Console() {
  // Nothing may leave a destructor: a send that finds no memory is lost.
  try {
    if (!gathered_.empty()) terminal_.Send(gathered_);
  } catch (...) {
  }
}

Console::Console(Terminal& terminal) : terminal_(terminal) {
  // Until the first clear the terminal may show anything.
  for (auto& row : shown_) row.fill(kUnknownCell);
  TakeWindowSize();
}

void Console::TakeWindowSize() {
  // A size not known is taken to hold the whole screen.
  int columns = terminal_.WindowColumns();
  int rows = terminal_.WindowRows();
  windowColumns_ = columns > 0 ? std::min(columns, kScreenColumns) : kScreenColumns;
  windowRows_ = rows > 0 ? std::min(rows, kScreenRows) : kScreenRows;
}

void Console::StartRedraw() {
  TakeWindowSize();
  gathered_.clear();
  terminal_.Send("\x1b[H\x1b[2J");
  for (auto& row : shown_) row.fill(U' ');
  shownColumn_ = 1;
  shownRow_ = 1;
}

void Console::ClearScreen() {
  screen_.Clear();
  if (terminal_.HasDisplay()) {
    if (!gathered_.empty()) terminal_.Send(gathered_);
    gathered_.clear();
    terminal_.Send("\x1b[H\x1b[2J");
    for (auto& row : shown_) row.fill(U' ');
    shownColumn_ = 1;
    shownRow_ = 1;
  }
  Show();
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
}

void Console::MoveCursorZeroBased(int16_t x, int16_t y) {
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

void Console::Break() {
  terminal_.DiscardKeys();
  screen_.Put(U'^');
  screen_.Put(U'C');
  screen_.CarriageReturn();
  screen_.LineFeed();
  Show(true);
  throw UserBreak{};
}

void Console::EraseEcho() {
  screen_.Backspace();
  screen_.Put(U' ');
  screen_.Backspace();
}

void Console::PlaceCursor() { Show(true); }

void Console::EndRun(bool messageFollows) {
  Show(true);
  if (!terminal_.HasDisplay() || messageFollows) return;
  if (shownColumn_ != 1) terminal_.Send("\r\n");
}

void Console::Show(bool placeCursor) {
  uint32_t changedRows = screen_.TakeChangedRows();
  // Taken even without a display, so that the request cannot stay pending
  // (a wait for a key ends early while it does).
  const bool redraw = terminal_.TakeRedrawRequest();
  if (!terminal_.HasDisplay()) return;
  if (redraw) {
    StartRedraw();
    changedRows = kAllRows;
    placeCursor = true;
  }
  std::string out;
  // Cells outside the window are never sent: the terminal would wrap or
  // scroll them onto other cells. A window made large enough gets them
  // with the next redraw.
  for (int row = 1; row <= windowRows_; ++row) {
    if ((changedRows & (uint32_t{1} << (row - 1))) == 0) continue;
    const Screen::RowCells& cells = screen_.Cells(row);
    Screen::RowCells& shown = shown_[row - 1];
    if (cells == shown) continue;
    for (int column = 1; column <= windowColumns_; ++column) {
      char32_t cell = cells[column - 1];
      if (cell == shown[column - 1]) continue;
      if (column != shownColumn_ || row != shownRow_) {
        AppendCursorPosition(out, column, row);
      }
      AppendUtf8(out, cell);
      shown[column - 1] = cell;
      // After the window's last column the terminal's own wrapping decides
      // where its cursor stands; the next cell is always addressed
      // explicitly.
      shownColumn_ = column < windowColumns_ ? column + 1 : 0;
      shownRow_ = row;
    }
  }
  // Most writes are progress messages rewritten again and again; moving the
  // terminal's cursor after each would cost more than the changed cells.
  // A cursor outside the window stands at the window's edge, where the
  // terminal would put it anyway.
  const int cursorColumn = std::min(screen_.cursorColumn(), windowColumns_);
  const int cursorRow = std::min(screen_.cursorRow(), windowRows_);
  if (placeCursor && (shownColumn_ != cursorColumn || shownRow_ != cursorRow)) {
    AppendCursorPosition(out, cursorColumn, cursorRow);
    shownColumn_ = cursorColumn;
    shownRow_ = cursorRow;
  }
  // A write that changed nothing leaves what is gathered waiting.
  if (out.empty() && (gathered_.empty() || !placeCursor)) return;
  // A row rewritten again and again (the reading messages, tens of
  // thousands of times) is sent at most every kGatherMs while nothing else
  // changes: each system call to a terminal costs more than the cells. A
  // change of another row, the cursor placed, or the end sends at once.
  const long long now = terminal_.GatherClockMs();
  const int onlyRow = OnlyChangedRow(changedRows);
  if (!placeCursor && now >= 0 && onlyRow != 0 &&
      (gathered_.empty() ? onlyRow == lastRow_ : onlyRow == gatheredRow_) &&
      now - lastSendMs_ < kGatherMs) {
    gathered_ += out;
    gatheredRow_ = onlyRow;
    return;
  }
  gathered_ += out;
  terminal_.Send(gathered_);
  gathered_.clear();
  lastRow_ = onlyRow;
  lastSendMs_ = now;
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
