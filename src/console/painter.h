// The picture on the terminal: the cells of the screen that the terminal
// does not show yet, sent as UTF-8 with cursor addressing, within the
// window, with rapid rewrites of one row gathered.
#ifndef QUIRALEN_CONSOLE_PAINTER_H_
#define QUIRALEN_CONSOLE_PAINTER_H_

#include <array>
#include <string>

#include "console/screen.h"
#include "console/terminal.h"

/// Keeps what the terminal shows and sends it the screen's changes.
class Painter {
 public:
  explicit Painter(Terminal& terminal);
  /// Sends what is still gathered.
  ~Painter();

  /// Sends what is gathered, then clears the terminal: it shows a blank
  /// picture with its cursor at column 1, row 1. Only with a display.
  void ClearTerminal();
  /// Sends the cells of the screen's changed rows that differ from what the
  /// terminal shows; with placeCursor also the cursor's position. Takes the
  /// screen's changed rows and the terminal's redraw request; a redraw
  /// sends the whole picture anew. Nothing is sent without a display.
  void Paint(Screen& screen, bool placeCursor);
  /// True when the terminal's cursor is known to stand in column 1.
  bool CursorAtLineStart() const { return shownColumn_ == 1; }

 private:
  /// Clears the terminal and forgets what it showed, so that the next Paint
  /// sends every cell; takes the window's size anew.
  void StartRedraw();
  /// Takes the window's size from the terminal.
  void TakeWindowSize();

  Terminal& terminal_;
  // What the terminal shows, and where its cursor stands (column 0: not
  // known, after the last column of a row, or before the first picture).
  std::array<Screen::RowCells, kScreenRows> shown_;
  int shownColumn_ = 0;
  int shownRow_ = 0;
  // The cells that lie inside the window: only these are sent.
  int windowColumns_ = kScreenColumns;
  int windowRows_ = kScreenRows;
  // Changes of a row rewritten again and again, not yet sent; the row, and
  // when the terminal last got bytes.
  std::string gathered_;
  int gatheredRow_ = 0;
  long long lastSendMs_ = 0;
  int lastRow_ = 0;  // the only row of the last send, 0 for several
  static constexpr long long kGatherMs = 20;
};

#endif  // QUIRALEN_CONSOLE_PAINTER_H_
