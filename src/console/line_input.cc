#include "console/line_input.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "base/utf8.h"

namespace {

// How long the bytes of one key may lag behind each other: a terminal sends
// a cursor key as ESC '[' ... at once, a person typing Esc does not.
constexpr int kKeySequenceWaitMs = 30;

constexpr Site kAtScriptLineLength{unit::kConsole, 0x0003};

constexpr int kEnter = 13;
constexpr int kLineFeed = 10;
constexpr int kEscape = 27;

// The terminal's key bytes with one byte of look-ahead.
class KeyBytes {
 public:
  explicit KeyBytes(Terminal& terminal) : terminal_(terminal) {}

  int Next(int timeoutMs) {
    if (pending_ != kNothing) {
      int key = pending_;
      pending_ = kNothing;
      return key;
    }
    return terminal_.ReadByte(timeoutMs);
  }
  // The byte that turned out to belong to the next key.
  void PutBack(int key) {
    if (key != Terminal::kTimeout) pending_ = key;
  }

 private:
  static constexpr int kNothing = INT_MIN;
  Terminal& terminal_;
  int pending_ = kNothing;
};

// The next key of a line. A break ends the run before the wait and after
// it (at the prompt the break key itself ends the wait for a key); a wait
// cut short to draw the picture anew draws it and waits again.
template <typename OnBreak, typename Redraw>
int NextLineKey(Terminal& terminal, KeyBytes& keys, OnBreak onBreak, Redraw redraw) {
  for (;;) {
    if (terminal.BreakPending()) onBreak();
    int key = keys.Next(-1);
    if (terminal.BreakPending()) onBreak();
    if (key != Terminal::kTimeout) return key;
    redraw();
  }
}

// Key-by-key input for as long as the line is read, on every way out.
class LineInputMode {
 public:
  explicit LineInputMode(Terminal& terminal) : terminal_(terminal) {
    terminal_.SetLineInput(true);
  }
  ~LineInputMode() { terminal_.SetLineInput(false); }
  LineInputMode(const LineInputMode&) = delete;
  LineInputMode& operator=(const LineInputMode&) = delete;

 private:
  Terminal& terminal_;
};

// Swallows the rest of a cursor or function key: CSI parameters and
// intermediates up to the final byte, or the one byte after SS3.
void SkipKeySequence(KeyBytes& keys, int introducer) {
  for (;;) {
    int key = keys.Next(kKeySequenceWaitMs);
    if (key < 0) {
      keys.PutBack(key);
      return;
    }
    if (key >= 0x40 && key <= 0x7E) return;
    if (introducer == 'O' || key < 0x20 || key > 0x7E) {
      // Not part of a sequence after all: the next key.
      keys.PutBack(key);
      return;
    }
  }
}

int Utf8Length(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Completes a UTF-8 character from its lead byte. False for a malformed
// sequence, a C1 control character or a key that did not arrive in time:
// nothing of it is stored.
bool ReadUtf8Character(KeyBytes& keys, int lead, std::string& bytes, char32_t& character) {
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  int length = Utf8Length(lead);
  if (length == 0) return false;
  character = static_cast<char32_t>(lead & (0x7F >> length));
  for (int i = 1; i < length; ++i) {
    int key = keys.Next(kKeySequenceWaitMs);
    if (key < 0x80 || key > 0xBF) {
      keys.PutBack(key);
      return false;
    }
    bytes += static_cast<char>(key);
    character = (character << 6) | static_cast<char32_t>(key & 0x3F);
  }
  if (character < kLeast[length] || character > 0x10FFFF) return false;
  if (character >= 0xD800 && character <= 0xDFFF) return false;
  return character >= 0xA0;
}

// The character that a piped line's bytes show on the screen at `at`, and
// how many bytes it takes; "?" for a byte that is no character (a control
// byte, a malformed sequence).
char32_t ScriptCharacter(const Terminal& terminal, std::string_view line, std::size_t at,
                         std::size_t& length) {
  const int lead = static_cast<unsigned char>(line[at]);
  length = 1;
  if (lead < 32 || lead == 127) return U'?';
  if (lead < 0x80) return static_cast<char32_t>(lead);
  if (!terminal.Utf8Keys()) return terminal.ByteCharacter(static_cast<unsigned char>(lead));
  uint32_t codePoint = 0;
  const std::size_t size = Utf8Sequence(line, at, codePoint);
  // A C1 control character is no character either.
  if (size == 0 || codePoint < 0xA0) return U'?';
  length = size;
  return static_cast<char32_t>(codePoint);
}

}  // namespace

// From a file or a pipe the line is taken as it stands: every byte up to CR,
// LF or the end of the input, with no editing key and no decoding, since
// nobody is there to see the echo and correct it. Only the echo decodes.
std::string LineInput::ReadScriptLine() {
  echo_.ShowEcho();
  KeyBytes keys(terminal_);
  std::string line;
  auto echo = [&] {
    for (std::size_t at = 0; at < line.size();) {
      std::size_t length;
      echo_.EchoCharacter(ScriptCharacter(terminal_, line, at, length));
      at += length;
    }
    echo_.ShowEcho();
  };
  for (;;) {
    int key = NextLineKey(
        terminal_, keys, [this] { echo_.BreakLine(); }, [this] { echo_.ShowEcho(); });
    if (key == Terminal::kEndOfInput || key == kEnter || key == kLineFeed) break;
    // A longer line is no base name; cut, it would name another file.
    if (line.size() == kMaxLineBytes) {
      echo();
      RaiseRuntimeError(201, kAtScriptLineLength);
    }
    line += static_cast<char>(key);
  }
  line = terminal_.ScriptLineText(std::move(line));
  echo();
  echo_.EndEchoedLine();
  return line;
}

std::string LineInput::ReadLine() {
  return terminal_.KeysFromScript() ? ReadScriptLine() : ReadTypedLine();
}

std::string LineInput::ReadTypedLine() {
  LineInputMode lineInput(terminal_);
  echo_.ShowEcho();
  KeyBytes keys(terminal_);
  std::string line;
  // Where each stored character begins: a UTF-8 character is erased whole.
  std::vector<std::size_t> starts;

  auto eraseLast = [&] {
    if (starts.empty()) return;
    line.resize(starts.back());
    starts.pop_back();
    echo_.EraseEchoedCharacter();
  };

  for (;;) {
    int key = NextLineKey(
        terminal_, keys, [this] { echo_.BreakLine(); }, [this] { echo_.ShowEcho(); });
    if (key == Terminal::kEndOfInput || key == kEnter) break;
    if (key == 8 || key == 127) {
      eraseLast();
      echo_.ShowEcho();
      continue;
    }
    if (key == kEscape) {
      int next = keys.Next(kKeySequenceWaitMs);
      if (next == '[' || next == 'O') {
        SkipKeySequence(keys, next);
        continue;
      }
      keys.PutBack(next);
      while (!starts.empty()) eraseLast();
      echo_.ShowEcho();
      continue;
    }
    if (key < 32) continue;

    std::string bytes(1, static_cast<char>(key));
    char32_t character = static_cast<char32_t>(key);
    if (key >= 0x80) {
      if (terminal_.Utf8Keys()) {
        if (!ReadUtf8Character(keys, key, bytes, character)) continue;
      } else {
        character = terminal_.ByteCharacter(static_cast<unsigned char>(key));
      }
    }
    if (static_cast<int>(starts.size()) >= kMaxLineCharacters ||
        line.size() + bytes.size() > kMaxLineBytes) {
      continue;
    }
    starts.push_back(line.size());
    line += bytes;
    echo_.EchoCharacter(character);
    echo_.ShowEcho();
  }
  // The line end is echoed while the keys still come one by one.
  echo_.EndEchoedLine();
  return line;
}
