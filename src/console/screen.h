// The 80x25 text screen as the program sees it: cells and cursor, with no
// knowledge of any terminal.
#ifndef QUIRALEN_CONSOLE_SCREEN_H_
#define QUIRALEN_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

/// Cells hold Unicode code points; columns and rows count from 1.
class Screen {
 public:
  using RowCells = std::array<char32_t, kScreenColumns>;

  Screen() { Clear(); }

  /// Fills every cell with a blank and puts the cursor at column 1, row 1.
  void Clear();
  /// Puts the cursor at a cell; a position off the screen is ignored.
  void MoveCursor(int column, int row);
  /// Puts a character at the cursor and moves on, wrapping after column 80
  /// and scrolling below row 25.
  void Put(char32_t character);
  /// Puts code page 437 text at the cursor: CR and LF move the cursor, every
  /// other byte is a character.
  void PutText(std::string_view text);
  /// Cursor to column 1 of its row.
  void CarriageReturn();
  /// Cursor one row down, scrolling below row 25.
  void LineFeed();
  /// Cursor one column left, never past column 1.
  void Backspace();

  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  char32_t Cell(int column, int row) const { return cells_[row - 1][column - 1]; }
  /// The cells of a row, column 1 first.
  const RowCells& Cells(int row) const { return cells_[row - 1]; }
  /// Row in UTF-8 without trailing blanks.
  std::string Row(int row) const;

  /// The rows changed since the last call (bit row - 1), and forgets them.
  uint32_t TakeChangedRows();
  /// Counts the operations that changed a cell; equal counts mean the same
  /// cells.
  uint64_t changes() const { return changes_; }

 private:
  void ScrollUp();

  std::array<RowCells, kScreenRows> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  uint32_t changedRows_ = 0;
  uint64_t changes_ = 0;
};

/// TakeChangedRows after a clear or a scroll: every row.
constexpr uint32_t kAllRows = (uint32_t{1} << kScreenRows) - 1;

/// The character that a code page 437 byte shows as in a cell: the one it
/// stands for, a blank for a control byte.
char32_t CodePage437Cell(unsigned char byte);

/// The first `count` cells in UTF-8, trailing blanks removed.
std::string CellsText(const char32_t* cells, int count);


#endif  // QUIRALEN_CONSOLE_SCREEN_H_
