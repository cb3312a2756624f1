// The user's terminal behind a small interface: the real one, or a fake in
// tests.
#ifndef QUIRALEN_CONSOLE_TERMINAL_H_
#define QUIRALEN_CONSOLE_TERMINAL_H_

#include <string>
#include <string_view>

/// The keyboard and the display of the run.
struct Terminal {
  static constexpr int kTimeout = -1;     // no byte in time, or a break
  static constexpr int kEndOfInput = -2;  // the keyboard will send no more

  virtual ~Terminal() = default;
  /// True when a picture is drawn; false in a script without a terminal.
  virtual bool HasDisplay() const = 0;
  /// Sends UTF-8 text and escape sequences to the display, shown at once.
  virtual void Send(std::string_view bytes) = 0;
  /// Switches key-by-key input on (while a line is read) or off.
  virtual void SetLineInput(bool on) = 0;
  /// The next key byte, waiting at most timeoutMs (< 0: without limit).
  virtual int ReadByte(int timeoutMs) = 0;
  /// True once the break key has been pressed.
  virtual bool BreakPending() = 0;
  /// Throws away the keys typed but not yet read.
  virtual void DiscardKeys() = 0;

  /// True once after the picture shown was lost or the window changed its
  /// size (a stop and continue, a new window size): the console then draws
  /// the whole picture anew.
  virtual bool TakeRedrawRequest() { return false; }
  /// The window's columns and rows; 0 when not known (then the whole screen
  /// is taken to fit).
  virtual int WindowColumns() { return 0; }
  virtual int WindowRows() { return 0; }
  /// True when standard output is shown on this display, so that a runtime
  /// error message ends the picture with its own line end.
  virtual bool ShowsStandardOutput() const { return false; }

  /// True when the keys come from a file or pipe, not a keyboard: a line
  /// feed then ends the line as well as a carriage return.
  virtual bool KeysFromScript() const { return false; }
  /// True when a typed character of 128 and above arrives in UTF-8.
  virtual bool Utf8Keys() const { return true; }
  /// The character that one typed byte of 128 and above stands for, when
  /// the keys are not UTF-8.
  virtual char32_t ByteCharacter(unsigned char byte) const { return byte; }
  /// A line from a file or pipe as the program takes it: where pipes carry
  /// the text in a code page of their own (Windows), a line that is no
  /// UTF-8 is made UTF-8 from it; elsewhere the bytes as they stand.
  virtual std::string ScriptLineText(std::string line) const { return line; }
  /// Milliseconds of a steady clock, when the display is slow enough that
  /// rapid rewrites of one row are better gathered; -1: send every change.
  virtual long long GatherClockMs() const { return -1; }
};

#endif  // QUIRALEN_CONSOLE_TERMINAL_H_
