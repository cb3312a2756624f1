#include "console/painter.h"

#include <algorithm>
#include <cstdint>

#include "base/utf8.h"

namespace {

// Marks a cell whose content the terminal is not known to show.
constexpr char32_t kUnknownCell = 0xFFFFFFFF;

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

Painter::Painter(Terminal& terminal) : terminal_(terminal) {
  // Until the first clear the terminal may show anything.
  for (auto& row : shown_) row.fill(kUnknownCell);
  TakeWindowSize();
}

Painter::~Painter() {
  // Nothing may leave a destructor: a send that finds no memory is lost.
  try {
    if (!gathered_.empty()) terminal_.Send(gathered_);
  } catch (...) {
  }
}

void Painter::TakeWindowSize() {
  // A size not known is taken to hold the whole screen.
  int columns = terminal_.WindowColumns();
  int rows = terminal_.WindowRows();
  windowColumns_ = columns > 0 ? std::min(columns, kScreenColumns) : kScreenColumns;
  windowRows_ = rows > 0 ? std::min(rows, kScreenRows) : kScreenRows;
}

void Painter::StartRedraw() {
  TakeWindowSize();
  gathered_.clear();
  terminal_.Send("\x1b[H\x1b[2J");
  for (auto& row : shown_) row.fill(U' ');
  shownColumn_ = 1;
  shownRow_ = 1;
}

void Painter::ClearTerminal() {
  if (!terminal_.HasDisplay()) return;
  if (!gathered_.empty()) terminal_.Send(gathered_);
  gathered_.clear();
  terminal_.Send("\x1b[H\x1b[2J");
  for (auto& row : shown_) row.fill(U' ');
  shownColumn_ = 1;
  shownRow_ = 1;
}

void Painter::Paint(Screen& screen, bool placeCursor) {
  uint32_t changedRows = screen.TakeChangedRows();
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
    const Screen::RowCells& cells = screen.Cells(row);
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
  const int cursorColumn = std::min(screen.cursorColumn(), windowColumns_);
  const int cursorRow = std::min(screen.cursorRow(), windowRows_);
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
