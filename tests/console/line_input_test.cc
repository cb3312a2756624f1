// The keyboard line at the prompt: what is stored, what the screen shows,
// and where the cursor ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/console.h"
#include "console/line_input.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

namespace {

const char kMessage1[] = "Basisname der auszuwertenden Datei (ohne .DAT): ";
const std::string kPrompt = std::string(" ") + kMessage1;  // row 8 from column 1

// Row 8 as Screen::Row gives it: the prompt and the echo, without trailing
// blanks.
std::string Row8(const std::string& echo) {
  std::string row = kPrompt + echo;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

void Add(std::vector<int>& keys, const std::string& bytes) {
  for (char byte : bytes) keys.push_back(static_cast<unsigned char>(byte));
}
void Add(std::vector<int>& keys, int entry) { keys.push_back(entry); }

template <typename... Parts>
std::vector<int> Keys(const Parts&... parts) {
  std::vector<int> keys;
  (Add(keys, parts), ...);
  return keys;
}

constexpr int kPause = FakeTerminal::kPause;

// The prompt as the reader shows it, then the line.
struct Prompt {
  FakeTerminal terminal;
  Console console{terminal};

  std::string Read(const std::vector<int>& keys) {
    for (int key : keys) terminal.Press(key);
    console.ClearScreen();
    console.MoveCursorZeroBased(1, 7);
    console.Write(kMessage1);
    return console.ReadKeyboardLine();
  }
};

struct LineCase {
  const char* what;
  std::vector<int> keys;
  std::string line;
  std::string row8;  // after the prompt
  int column, row;   // the cursor afterwards
};

TEST(ReadKeyboardLine, Keys) {
  const std::string a31(31, 'a');
  const LineCase kCases[] = {
      {"plain", Keys("turnier\r"), "turnier", "turnier", 1, 9},
      {"blanks and case kept", Keys("  a B \r"), "  a B ", "  a B", 1, 9},
      {"empty line", Keys("\r"), "", "", 1, 9},
      {"backspace, both codes", Keys("tuxx\b\x7Frnier\r"), "turnier", "turnier", 1, 9},
      {"backspace with nothing stored", Keys("\b\x7F\bab\r"), "ab", "ab", 1, 9},
      {"esc erases all", Keys("abc\x1b", kPause, "T\r"), "T", "T", 1, 9},
      {"esc then a character at once", Keys("abc\x1bT\r"), "T", "T", 1, 9},
      {"esc at the end of input", Keys("abc\x1b", Terminal::kEndOfInput), "", "", 1, 9},
      {"cursor and function keys ignored",
       Keys("ab\x1b[Dc\x1b[A\x1bOP\x1b[15~\x1b[1;5C\x1b[3~\x1bOH\r"), "abc", "abc", 1, 9},
      {"sequence cut short by a pause", Keys("a\x1b[1", kPause, "b\r"), "ab", "ab", 1, 9},
      {"control characters ignored", Keys("a\x01\t\x0b\x1f\nb\r"), "ab", "ab", 1, 9},
      {"end of input ends the line", Keys("ab", Terminal::kEndOfInput), "ab", "ab", 1, 9},
      {"UTF-8 kept as typed", Keys("M\xC3\xBCller\r"), "M\xC3\xBCller", "Müller", 1, 9},
      {"UTF-8 erased whole", Keys("M\xC3\xBC\b\r"), "M", "M", 1, 9},
      {"four bytes, one cell", Keys("\xF0\x9F\x98\x80x\r"), "\xF0\x9F\x98\x80x", "😀x", 1, 9},
      {"malformed UTF-8 stores nothing",
       Keys("a\xC3(\xFF\xC0\xAF\xED\xA0\x80\xC2\x85\xE2\x94", kPause, "b\r"), "a(b", "a(b", 1,
       9},
      {"31 characters fill row 8", Keys(a31 + "\r"), a31, a31, 1, 10},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Prompt prompt;
    EXPECT_EQ(c.line, prompt.Read(c.keys));
    const Screen& screen = prompt.console.screen();
    EXPECT_EQ(Row8(c.row8), screen.Row(8));
    EXPECT_EQ(c.column, screen.cursorColumn());
    EXPECT_EQ(c.row, screen.cursorRow());
    EXPECT_FALSE(prompt.terminal.lineInput);
    EXPECT_EQ("", PictureDifference(prompt.terminal, screen));
  }
}

TEST(ReadKeyboardLine, LongNameWrapsToRow9) {
  Prompt prompt;
  const std::string name = std::string(31, 'a') + "bcd";
  EXPECT_EQ(name, prompt.Read(Keys(name + "\r")));
  EXPECT_EQ(kPrompt + std::string(31, 'a'), prompt.console.screen().Row(8));
  EXPECT_EQ("bcd", prompt.console.screen().Row(9));
  EXPECT_EQ(10, prompt.console.screen().cursorRow());
  EXPECT_EQ("", PictureDifference(prompt.terminal, prompt.console.screen()));
}

TEST(ReadKeyboardLine, BackspaceNeverGoesBackOverColumn1) {
  Prompt prompt;
  // The 31st character wraps the cursor to row 9; erasing it blanks column
  // 1 there and leaves the character itself standing in column 80 of row 8.
  EXPECT_EQ(std::string(30, 'a') + "Z",
            prompt.Read(Keys(std::string(30, 'a') + "y\bZ\r")));
  const Screen& screen = prompt.console.screen();
  EXPECT_EQ(kPrompt + std::string(30, 'a') + "y", screen.Row(8));
  EXPECT_EQ("Z", screen.Row(9));
  EXPECT_EQ("", PictureDifference(prompt.terminal, screen));
}

TEST(ReadKeyboardLine, AtMost126Characters) {
  Prompt prompt;
  EXPECT_EQ(std::string(125, 'a') + "b",
            prompt.Read(Keys(std::string(130, 'a') + "\bbc\r")));
  // 126 characters from column 50 of row 8 end in column 15 of row 10.
  EXPECT_EQ(std::string(14, 'a') + "b", prompt.console.screen().Row(10));
  EXPECT_EQ(11, prompt.console.screen().cursorRow());
}

TEST(ReadKeyboardLine, AtMost255Bytes) {
  Prompt prompt;
  std::string smiles;
  for (int i = 0; i < 64; ++i) smiles += "\xF0\x9F\x98\x80";
  // 63 four-byte characters are 252 bytes; the 64th does not fit, "a" and
  // the two bytes of "ü" do, and then nothing more.
  std::string line = prompt.Read(Keys(smiles + "a\xC3\xBC" "bc\r"));
  EXPECT_EQ(smiles.substr(0, 252) + "a\xC3\xBC", line);
  EXPECT_EQ(255u, line.size());
}

TEST(ReadKeyboardLine, ScriptedLineEndsAtLineFeed) {
  Prompt prompt;
  prompt.terminal.keysFromScript = true;
  EXPECT_EQ("turnier", prompt.Read(Keys("turnier\nrest\r")));
  EXPECT_EQ(kPrompt + "turnier", prompt.console.screen().Row(8));
  EXPECT_EQ(9, prompt.console.screen().cursorRow());
}

// From a pipe every byte up to CR, LF or the end is the line: no key edits
// it and nothing is decoded or dropped; the echo shows a byte that is no
// character as "?".
TEST(ReadKeyboardLine, ScriptedLineIsTakenAsItStands) {
  struct ScriptCase {
    const char* what;
    std::string keys;
    std::string line;
    std::string row8;  // after the prompt
  };
  const ScriptCase kScriptCases[] = {
      {"tab, Esc, Backspace, Delete", "a\tb\x1b" "c\bd\x7f\r", "a\tb\x1b" "c\bd\x7f",
       "a?b?c?d?"},
      {"a cursor key's bytes", "x\x1b[Ay\r", "x\x1b[Ay", "x?[Ay"},
      {"valid UTF-8 is shown decoded", "M\xc3\xbcller\r", "M\xc3\xbcller", "Müller"},
      {"bytes that are no UTF-8 stay", "a\xff\xc3z\xe2\x82\r", "a\xff\xc3z\xe2\x82",
       "a??z??"},
      {"a NUL byte", std::string("a\0b\r", 4), std::string("a\0b", 3), "a?b"},
      {"the end of the input ends it", "abc", "abc", "abc"},
      {"a CR ends it before an LF", "ab\r\ncd", "ab", "ab"},
      {"an empty line", "\r", "", ""},
  };
  for (const ScriptCase& c : kScriptCases) {
    SCOPED_TRACE(c.what);
    Prompt prompt;
    prompt.terminal.keysFromScript = true;
    EXPECT_EQ(c.line, prompt.Read(Keys(c.keys)));
    EXPECT_EQ(Row8(c.row8), prompt.console.screen().Row(8));
    EXPECT_EQ(1, prompt.console.screen().cursorColumn());
    EXPECT_EQ(9, prompt.console.screen().cursorRow());
  }
}

// 255 bytes are the longest base name; one more is a range error before the
// caller gets anything. Typed keys keep their limit of 126 characters.
TEST(ReadKeyboardLine, ScriptedLineBeyond255BytesIsARangeError) {
  {
    Prompt prompt;
    prompt.terminal.keysFromScript = true;
    EXPECT_EQ(std::string(255, 'x'), prompt.Read(Keys(std::string(255, 'x') + "\r")));
  }
  {
    Prompt prompt;
    prompt.terminal.keysFromScript = true;
    EXPECT_EQ(201, RuntimeErrorOf([&] { prompt.Read(Keys(std::string(256, 'x') + "\r")); }));
  }
  {
    Prompt prompt;
    EXPECT_EQ(std::string(126, 'x'), prompt.Read(Keys(std::string(256, 'x') + "\r")));
  }
}

TEST(ReadKeyboardLine, BreakWhileAScriptedLineIsRead) {
  Prompt prompt;
  prompt.terminal.keysFromScript = true;
  EXPECT_THROW(prompt.Read(Keys("ab", FakeTerminal::kBreakKey, "cd\r")), UserBreak);
  EXPECT_EQ(kPrompt + "^C", prompt.console.screen().Row(8));
}

TEST(ReadKeyboardLine, SingleByteKeysOfAnotherCharacterSet) {
  Prompt prompt;
  prompt.terminal.utf8Keys = false;
  EXPECT_EQ("M\xFCl", prompt.Read(Keys("M\xFCller\b\b\b\r")));
  EXPECT_EQ(kPrompt + "Mül", prompt.console.screen().Row(8));
}

TEST(ReadKeyboardLine, BreakAtThePromptTakesEffectAtOnce) {
  Prompt prompt;
  EXPECT_THROW(prompt.Read(Keys("ab", FakeTerminal::kBreakKey, "cd\r")), UserBreak);
  const Screen& screen = prompt.console.screen();
  EXPECT_EQ(kPrompt + "ab^C", screen.Row(8));
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(9, screen.cursorRow());
  EXPECT_EQ(1, prompt.terminal.keysDiscarded);
  EXPECT_FALSE(prompt.terminal.lineInput);
  EXPECT_EQ("", PictureDifference(prompt.terminal, screen));
}

TEST(ReadKeyboardLine, BreakBeforeThePrompt) {
  Prompt prompt;
  prompt.terminal.Press(FakeTerminal::kBreakKey);
  prompt.terminal.Type("x\r");
  prompt.console.ClearScreen();
  prompt.terminal.ReadByte(0);  // the break key arrives before the line is read
  prompt.terminal.lineInput = true;
  EXPECT_THROW(prompt.console.ReadKeyboardLine(), UserBreak);
  EXPECT_EQ("^C", prompt.console.screen().Row(1));
}

// The line input on its own: what it asks of its echo, in order. The line
// end is echoed while the keys still come one by one, and key-by-key input
// ends on every way out.
class RecordingEcho final : public LineEcho {
 public:
  explicit RecordingEcho(const FakeTerminal& terminal) : terminal_(terminal) {}
  void EchoCharacter(char32_t character) override {
    log += "put ";
    log += static_cast<char>(character);
    log += "; ";
  }
  void EraseEchoedCharacter() override { log += "erase; "; }
  void ShowEcho() override { log += "show; "; }
  void EndEchoedLine() override { log += terminal_.lineInput ? "end by key; " : "end; "; }
  [[noreturn]] void BreakLine() override {
    log += "break";
    throw UserBreak{};
  }
  std::string log;

 private:
  const FakeTerminal& terminal_;
};

TEST(LineInput, AsksItsEchoInOrder) {
  struct Case {
    const char* what;
    bool fromScript;
    std::vector<int> keys;
    const char* line;  // nullptr: a break
    const char* log;
  };
  const Case kCases[] = {
      {"typed", false, Keys("ab\b\r"), "a",
       "show; put a; show; put b; show; erase; show; end by key; "},
      {"esc", false, Keys("ab\x1b", kPause, "\r"), "",
       "show; put a; show; put b; show; erase; erase; show; end by key; "},
      {"piped, echoed at its end", true, Keys("ab\n"), "ab",
       "show; put a; put b; show; end; "},
      {"break while typing", false, Keys("a", FakeTerminal::kBreakKey, "b\r"), nullptr,
       "show; put a; show; break"},
      {"break while piped", true, Keys("a", FakeTerminal::kBreakKey, "b\n"), nullptr,
       "show; break"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeTerminal terminal;
    terminal.keysFromScript = c.fromScript;
    for (int key : c.keys) terminal.Press(key);
    RecordingEcho echo(terminal);
    LineInput input(terminal, echo);
    if (c.line != nullptr) {
      EXPECT_EQ(c.line, input.ReadLine());
    } else {
      EXPECT_THROW(input.ReadLine(), UserBreak);
    }
    EXPECT_EQ(c.log, echo.log);
    EXPECT_FALSE(terminal.lineInput);
  }
}

}  // namespace
