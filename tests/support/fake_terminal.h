// The terminal of every in-process test, benchmark and fuzz run: replays
// keys, and draws what the console sends on a picture of its own, bigger
// than the screen, so that a test can compare it with the screen model and
// see every sequence that was relied on. Options for the other uses:
//
//   FakeTerminal t;                          // a display, keys typed later
//   FakeTerminal t = FakeTerminal::Typing("T\r");  // no display; the keys
//                                            // and then the end of input
//   t.drawPicture = false;                   // only count the bytes sent
//   t.onBreakQuery = [] { ... };             // runs at every break query
#ifndef QUIRALEN_TESTS_SUPPORT_FAKE_TERMINAL_H_
#define QUIRALEN_TESTS_SUPPORT_FAKE_TERMINAL_H_

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/terminal.h"

class FakeTerminal : public Terminal {
 public:
  // Key entries besides bytes: a pause longer than any key sequence, and
  // the break key.
  static constexpr int kPause = -100;
  static constexpr int kBreakKey = -101;

  // The picture is this big; the program must use only its top left 80x25.
  static constexpr int kColumns = 100;
  static constexpr int kRows = 30;

  FakeTerminal();

  /// A terminal that types `keys` and then ends its input, as a pipe or a
  /// keyboard that has nothing more does; with a display it only counts the
  /// bytes sent. `fromScript`: the keys come as from a pipe, taken as they
  /// stand.
  static FakeTerminal Typing(std::string_view keys, bool display = false,
                             bool fromScript = false);

  // Keys to replay, as bytes (a string) or entries (kPause, kBreakKey,
  // kEndOfInput).
  void Type(std::string_view bytes);
  void Press(int entry) { keys_.push_back(entry); }

  /// Everything sent since the last call (nothing while drawPicture is off).
  std::string TakeSent();
  /// The bytes sent in all.
  std::size_t sentBytes() const { return sentBytes_; }
  /// The drawn picture's row (1-based) in UTF-8, trailing blanks removed.
  std::string PictureRow(int row) const;
  int pictureColumn() const { return column_; }
  int pictureRow() const { return row_; }
  /// Faults of the byte stream: a character written where the terminal's
  /// own wrapping decides, a cell outside the screen, an unknown sequence.
  const std::vector<std::string>& faults() const { return faults_; }

  bool hasDisplay = true;
  bool keysFromScript = false;
  bool utf8Keys = true;
  bool lineInput = false;
  bool breakPending = false;
  int keysDiscarded = 0;
  int sends = 0;
  long long clockMs = -1;  // -1: every change is sent at once
  // The window's size (0: not known); a cell drawn outside it is a fault.
  int windowColumns = 0;
  int windowRows = 0;
  bool redrawRequested = false;  // taken by the console
  // Off: the bytes sent are only counted, as quickly as possible, and the
  // picture stays as it is.
  bool drawPicture = true;
  // On: once the keys are used up every read ends the input, with or
  // without a limit. Off: a read with a limit then times out, and one
  // without a limit ends the input and is a fault.
  bool endInputAfterKeys = false;
  // Runs at every query for a pending break, before it is answered: the
  // moments when the console has just shown a text.
  std::function<void()> onBreakQuery;

  bool HasDisplay() const override { return hasDisplay; }
  void Send(std::string_view bytes) override;
  void SetLineInput(bool on) override { lineInput = on; }
  int ReadByte(int timeoutMs) override;
  bool BreakPending() override {
    if (onBreakQuery) onBreakQuery();
    return breakPending;
  }
  void DiscardKeys() override;
  bool KeysFromScript() const override { return keysFromScript; }
  long long GatherClockMs() const override { return clockMs; }
  bool Utf8Keys() const override { return utf8Keys; }
  bool TakeRedrawRequest() override {
    bool requested = redrawRequested;
    redrawRequested = false;
    return requested;
  }
  int WindowColumns() override { return windowColumns; }
  int WindowRows() override { return windowRows; }
  // The keys of a Latin-1 terminal.
  char32_t ByteCharacter(unsigned char byte) const override { return byte; }

 private:
  void Draw(char32_t character);

  std::deque<int> keys_;
  std::string sent_;
  std::size_t sentBytes_ = 0;
  std::string partial_;  // an unfinished sequence or character
  std::vector<std::vector<char32_t>> cells_;
  int column_ = 1;
  int row_ = 1;
  bool wrapPending_ = false;
  std::vector<std::string> faults_;
};

/// Matches the picture's top left 80x25 with the screen model, cursor too.
std::string PictureDifference(const FakeTerminal& terminal, const Screen& screen);

#endif  // QUIRALEN_TESTS_SUPPORT_FAKE_TERMINAL_H_
