#include "console/screen.h"

#include <algorithm>

#include "base/code_page.h"
#include "base/utf8.h"

namespace {

// A control byte has no glyph of its own on the screen.
constexpr char32_t CellCharacter(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return U' ';
  return CodePage437Character(byte);
}

struct CellTable {
  char32_t characters[256];
  constexpr CellTable() : characters() {
    for (int b = 0; b < 256; ++b) characters[b] = CellCharacter(static_cast<unsigned char>(b));
  }
};
constexpr CellTable kCells;

}  // namespace

void Screen::Clear() {
  for (auto& row : cells_) row.fill(U' ');
  changedRows_ = kAllRows;
  // Counted even if the screen was blank already; a needless step is harmless, since only equal
  // counts promise equal cells.
  ++changes_;
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

void Screen::MoveCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  cursorColumn_ = column;
  cursorRow_ = row;
}

void Screen::Put(char32_t character) {
  char32_t& cell = cells_[cursorRow_ - 1][cursorColumn_ - 1];
  // A rewrite with the same text changes nothing, so the painter has
  // nothing to look at.
  if (cell != character) {
    cell = character;
    // Bit row - 1 stands for the row: a change in row 10 sets bit 9.
    changedRows_ |= uint32_t{1} << (cursorRow_ - 1);
    ++changes_;
  }
  // No pending state after column 80: the next cell is column 1 below.
  if (++cursorColumn_ > kScreenColumns) {
    cursorColumn_ = 1;
    LineFeed();
  }
}

void Screen::PutText(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    if (b == 13) {
      CarriageReturn();
      ++at;
    } else if (b == 10) {
      LineFeed();
      ++at;
    } else {
      // The characters up to the next line end or the end of the row, as
      // Put would place them one by one.
      RowCells& cells = cells_[cursorRow_ - 1];
      int column = cursorColumn_ - 1;
      bool changed = false;
      for (; at < text.size() && column < kScreenColumns; ++at, ++column) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == 13 || c == 10) break;
        const char32_t character = kCells.characters[c];
        changed |= cells[column] != character;
        cells[column] = character;
      }
      if (changed) {
        changedRows_ |= uint32_t{1} << (cursorRow_ - 1);
        ++changes_;
      }
      if (column == kScreenColumns) {
        cursorColumn_ = 1;
        LineFeed();
      } else {
        cursorColumn_ = column + 1;
      }
    }
  }
}

void Screen::CarriageReturn() { cursorColumn_ = 1; }

// The column is kept, so a new line needs the CR as well. In row 25 the cursor stays and the
// picture moves up instead.
void Screen::LineFeed() {
  if (cursorRow_ == kScreenRows) {
    ScrollUp();
  } else {
    ++cursorRow_;
  }
}

void Screen::Backspace() {
  if (cursorColumn_ > 1) --cursorColumn_;
}

void Screen::ScrollUp() {
  // The ranges overlap, but moving front to back reads each row before it is overwritten.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(U' ');
  changedRows_ = kAllRows;
  ++changes_;
}

uint32_t Screen::TakeChangedRows() {
  uint32_t rows = changedRows_;
  changedRows_ = 0;
  return rows;
}

std::string Screen::Row(int row) const { return CellsText(cells_[row - 1].data(), kScreenColumns); }

std::string CellsText(const char32_t* cells, int count) {
  // A wholly blank row brings end down to 0 and yields an empty string.
  int end = count;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string text;
  for (int i = 0; i < end; ++i) AppendUtf8(text, cells[i]);
  return text;
}

char32_t CodePage437Cell(unsigned char byte) { return kCells.characters[byte]; }

