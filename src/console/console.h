// The console of the run: the screen model, drawn on the terminal as it
// changes, the keyboard line, and the user break.
#ifndef QUIRALEN_CONSOLE_CONSOLE_H_
#define QUIRALEN_CONSOLE_CONSOLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

/// Console operations that the phases call. Texts are code page 437 bytes.
class Console {
 public:
  explicit Console(Terminal& terminal);
  /// Sends what is still gathered.
  ~Console();

  /// Blank screen, cursor at column 1, row 1.
  void ClearScreen();
  /// Cursor to a 1-based cell; off-screen positions are ignored.
  void MoveCursor(int column, int row);
  /// MoveCursor(x + 1, y + 1); 215 for 32767, 201 outside 0..255.
  void MoveCursorZeroBased(int16_t x, int16_t y);
  /// Writes the text at the cursor, shows it, then acts on a pending break.
  void Write(std::string_view text);
  /// CR LF at the cursor.
  void WriteLineEnd();
  /// Reads one line with echo and editing (raw bytes as typed); acts on a
  /// break at once. Keys from a file or pipe are taken as they stand, every
  /// byte up to CR, LF or the end; 201 for more than 255 of them.
  std::string ReadKeyboardLine();
  /// Acts on a pending break: "^C" CR LF, then UserBreak.
  void CheckBreak();
  /// Puts the terminal's cursor where the screen's cursor stands. Writes
  /// leave it behind the last cell they changed; the keyboard line and the
  /// end of the run place it.
  void PlaceCursor();
  /// The end of the run on the terminal: the cursor placed, then moved to
  /// the start of the next line unless it stands at the start of one
  /// already or a runtime error message on this display follows (it ends
  /// with its own line end). The picture stays as it is.
  void EndRun(bool messageFollows);

  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

 private:
  // The longest line and the most characters that a line holds.
  static constexpr std::size_t kMaxLineBytes = 255;
  static constexpr int kMaxLineCharacters = 126;

  /// Sends the cells that differ from what the terminal shows; with
  /// placeCursor also the cursor's position.
  void Show(bool placeCursor = false);
  /// The piped line: every byte up to its end, echoed; 201 beyond 255.
  std::string ReadScriptLine();
  /// Clears the terminal and forgets what it showed, so that the next Show
  /// sends every cell; takes the window's size anew.
  void StartRedraw();
  /// Takes the window's size from the terminal.
  void TakeWindowSize();
  /// Backspace, blank, backspace on the screen.
  void EraseEcho();
  /// "^C" CR LF, then UserBreak.
  [[noreturn]] void Break();

  Terminal& terminal_;
  Screen screen_;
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
  // The last write that changed no cell: where it started and ended, its
  // text, and the screen's change count then.
  struct RepeatedWrite {
    int column = 0;
    int row = 0;
    int endColumn = 0;
    int endRow = 0;
    uint64_t changes = 0;
    std::string text;
  };
  RepeatedWrite repeated_;
};

/// The console in use (one without a display until main installs another).
Console& TheConsole();

/// Installs a console (nullptr: the one without a display again).
void SetConsole(Console* console);

/// MoveCursor then Write on the console in use.
void ShowAt(int column, int row, std::string_view text);

#endif  // QUIRALEN_CONSOLE_CONSOLE_H_
