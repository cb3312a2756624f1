// The prompt for the base name: where it stands, and that the typed line
// is the base name as it stands, and that a break returns none.
#include "console/base_name_prompt.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/console.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

namespace {

const std::string kPrompt = " Basisname der auszuwertenden Datei (ohne .DAT): ";

class BaseNamePrompt : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }
  // What the run keeps of the prompt: its name as it was before, until the
  // prompt returns one.
  std::string baseName = "before";
  FakeTerminal terminal_;
  Console console_{terminal_};
};

TEST_F(BaseNamePrompt, TheTypedLineIsTheBaseNameAsItStands) {
  struct Case {
    const char* keys;
    std::string name;
    std::string row8;  // after the prompt, trailing blanks dropped
  };
  const Case kCases[] = {
      {"T\r", "T", "T"},
      {" a b \r", " a b ", " a b"},
      {"\r", "", ""},
      {"ab\bc\r", "ac", "ac"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    console_.ClearScreen();
    terminal_.Type(c.keys);
    baseName = AskBaseName();
    EXPECT_EQ(c.name, baseName);
    std::string row8 = kPrompt + c.row8;
    while (!row8.empty() && row8.back() == ' ') row8.pop_back();
    EXPECT_EQ(row8, console_.screen().Row(8));
    // Enter leaves the cursor at the start of row 9.
    EXPECT_EQ(1, console_.screen().cursorColumn());
    EXPECT_EQ(9, console_.screen().cursorRow());
    EXPECT_EQ("", PictureDifference(terminal_, console_.screen()));
  }
}

TEST_F(BaseNamePrompt, APipedLineOf255BytesIsKeptWhole) {
  terminal_.keysFromScript = true;
  const std::string name(255, 'n');
  terminal_.Type(name + "\n");
  baseName = AskBaseName();
  EXPECT_EQ(name, baseName);

  // One byte more is no base name: the run stops before baseName changes.
  baseName = "before";
  terminal_.Type(name + "x\n");
  EXPECT_EQ(201, RuntimeErrorOf([&] { baseName = AskBaseName(); }));
  EXPECT_EQ("before", baseName);
}

TEST_F(BaseNamePrompt, ABreakAtThePromptLeavesTheBaseNameAlone) {
  console_.ClearScreen();
  terminal_.Type("ab");
  terminal_.Press(FakeTerminal::kBreakKey);
  terminal_.Type("cd\r");
  EXPECT_THROW(baseName = AskBaseName(), UserBreak);
  EXPECT_EQ("before", baseName);
  EXPECT_EQ(kPrompt + "ab^C", console_.screen().Row(8));
}

}  // namespace
