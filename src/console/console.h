// The console of the run: what the phases call to show texts, read the
// keyboard line and act on the user break. The screen model holds the
// picture; the painter draws it on the terminal.
#ifndef QUIRALEN_CONSOLE_CONSOLE_H_
#define QUIRALEN_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/painter.h"
#include "console/screen.h"
#include "console/terminal.h"

/// Console operations that the phases call. Texts are code page 437 bytes.
class Console {
 public:
  explicit Console(Terminal& terminal);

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
  /// Reads one line with echo and editing (raw bytes as typed), through the
  /// line input; acts on a break at once. Keys from a file or pipe are taken
  /// as they stand, every byte up to CR, LF or the end; 201 for more than
  /// 255 of them.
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
  /// Paints the screen's changes on the terminal; with placeCursor also
  /// the cursor's position.
  void Show(bool placeCursor = false);
  /// "^C" CR LF, then UserBreak.
  [[noreturn]] void Break();

  Terminal& terminal_;
  Screen screen_;
  Painter painter_;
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
