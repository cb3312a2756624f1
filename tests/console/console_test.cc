// The console: positioning, the repeated-write shortcut, painting after a
// write, the end of the run, and the user break at a write.
#include "console/console.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/banner.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

namespace {

TEST(MoveCursorZeroBased, MovesOneBasedOrStops) {
  struct Case {
    int16_t x, y;
    int error;          // 0: no runtime error
    int column, row;    // the cursor afterwards (from 7,7 when ignored)
  };
  const Case kCases[] = {
      {1, 7, 0, 2, 8},       // message 1 of the reader
      {0, 0, 0, 1, 1},
      {79, 24, 0, 80, 25},
      {-1, 3, 0, 7, 7},      // column 0: in range, off the screen
      {80, 3, 0, 7, 7},      // column 81
      {254, 254, 0, 7, 7},   // 255 is the last value in range
      {255, 0, 201, 0, 0},
      {0, 255, 201, 0, 0},
      {-2, 0, 201, 0, 0},
      {0, -32768, 201, 0, 0},
      {32767, 0, 215, 0, 0},
      {0, 32767, 215, 0, 0},
      {32767, 300, 215, 0, 0},   // x is checked before y
      {300, 32767, 201, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    FakeTerminal terminal;
    Console console(terminal);
    console.MoveCursor(7, 7);
    EXPECT_EQ(c.error, RuntimeErrorOf([&] { console.MoveCursorZeroBased(c.x, c.y); }));
    if (c.error == 0) {
      EXPECT_EQ(c.column, console.screen().cursorColumn());
      EXPECT_EQ(c.row, console.screen().cursorRow());
    }
  }
}

// A text written again where it stood is passed over quickly; screen and
// cursor must still be what writing it once more gives.
TEST(ConsoleWrite, RepeatedTextsLeaveTheScreenAsWritingThemAgain) {
  struct Step {
    int column, row;
    const char* text;
  };
  const Step kSteps[] = {
      {68, 10, "Spieler: 12 "}, {68, 10, "Spieler: 12 "}, {68, 10, "Spieler: 12 "},
      {31, 10, "Daten von    1 Partien eingelesen"},
      {68, 10, "Spieler: 12 "}, {68, 10, "Spieler: 7 "},  {68, 10, "Spieler: 12 "},
      {68, 10, "Spieler: 12 "}, {69, 10, "Spieler: 12 "}, {68, 10, "Spieler: 12 "},
      {1, 25, "x\r\n"},         {1, 25, "x\r\n"},         {1, 25, "x\r\n"},
      {75, 24, "abcdefghij"},   {75, 24, "abcdefghij"},   {75, 24, "abcdefghij"},
      {75, 24, "abcdefghiJ"},   {75, 24, "abcdefghij"},   {75, 24, "abcdefghij"},
  };
  FakeTerminal terminal;
  Console console(terminal);
  console.ClearScreen();
  Screen expected;
  int i = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE("step " + std::to_string(++i));
    console.MoveCursor(step.column, step.row);
    console.Write(step.text);
    expected.MoveCursor(step.column, step.row);
    expected.PutText(step.text);
    for (int row = 1; row <= kScreenRows; ++row) {
      ASSERT_EQ(expected.Row(row), console.screen().Row(row)) << "row " << row;
    }
    ASSERT_EQ(expected.cursorColumn(), console.screen().cursorColumn());
    ASSERT_EQ(expected.cursorRow(), console.screen().cursorRow());
  }
  // The terminal shows the same picture.
  console.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal, console.screen()));
  EXPECT_TRUE(terminal.faults().empty());
}

// The console paints after every write: only the changed cells, nothing
// for a repeated text, the cursor when placed.
TEST(ConsoleWrite, PaintsOnlyTheCellsThatChanged) {
  FakeTerminal terminal;
  Console console(terminal);
  console.ClearScreen();
  EXPECT_EQ("\x1b[H\x1b[2J", terminal.TakeSent());

  console.MoveCursor(68, 10);
  console.Write("Spieler: 12 ");
  // The blanks stand on the terminal already.
  EXPECT_EQ("\x1b[10;68HSpieler:\x1b[10;77H12", terminal.TakeSent());

  // Message 3 again with the same count: nothing at all goes out, not even
  // a cursor move.
  int sends = terminal.sends;
  for (int i = 0; i < 1000; ++i) ShowAt(68, 10, "Spieler: 12 ");
  console.MoveCursor(68, 10);
  console.Write("Spieler: 12 ");
  EXPECT_EQ("", terminal.TakeSent());
  EXPECT_EQ(sends, terminal.sends);

  // One digit changes: one cell; the terminal's cursor stays behind it.
  console.MoveCursor(68, 10);
  console.Write("Spieler: 13 ");
  EXPECT_EQ("\x1b[10;78H3", terminal.TakeSent());

  // The cursor goes where the screen's cursor stands only when placed.
  console.MoveCursor(2, 8);
  console.Write("");
  EXPECT_EQ("", terminal.TakeSent());
  console.PlaceCursor();
  EXPECT_EQ("\x1b[8;2H", terminal.TakeSent());
  EXPECT_EQ("", PictureDifference(terminal, console.screen()));
}

// The end of the run: the shell's prompt on a line of its own, unless the
// cursor stands at the start of one or a message with its own line end
// follows.
TEST(ConsoleEndRun, OnAFreshLine) {
  struct Case {
    int column;
    bool messageFollows;
    bool lineEnd;
  };
  const Case kCases[] = {
      {43, false, true},
      {43, true, false},
      {1, false, false},
      {80, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.column);
    SCOPED_TRACE(c.messageFollows);
    FakeTerminal terminal;
    Console console(terminal);
    console.ClearScreen();
    console.MoveCursor(c.column, 20);
    console.PlaceCursor();
    terminal.TakeSent();
    console.EndRun(c.messageFollows);
    EXPECT_EQ(c.lineEnd ? "\r\n" : "", terminal.TakeSent());
  }
}

TEST(UserBreak, AtAWriteAfterItsTextIsShown) {
  FakeTerminal terminal;
  Console console(terminal);
  console.ClearScreen();
  terminal.Type("typed ahead");
  terminal.breakPending = true;
  console.MoveCursor(20, 16);
  EXPECT_THROW(console.Write("Abweichung vom Fixpunkt: "), UserBreak);
  EXPECT_EQ(std::string(19, ' ') + "Abweichung vom Fixpunkt: ^C", console.screen().Row(16));
  EXPECT_EQ(1, console.screen().cursorColumn());
  EXPECT_EQ(17, console.screen().cursorRow());
  EXPECT_EQ(1, terminal.keysDiscarded);
  EXPECT_EQ("", PictureDifference(terminal, console.screen()));
  terminal.breakPending = false;
  EXPECT_EQ(Terminal::kTimeout, terminal.ReadByte(0));  // the typed keys are gone
}

TEST(UserBreak, NoBreakNoEffect) {
  FakeTerminal terminal;
  Console console(terminal);
  EXPECT_NO_THROW(console.Write("x"));
  EXPECT_NO_THROW(console.CheckBreak());
  EXPECT_EQ(0, terminal.keysDiscarded);
}

class Banner : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }
  FakeTerminal terminal_;
  Console console_{terminal_};
};

TEST_F(Banner, RowsTwoToFiveAndTheCursorOnRowSeven) {
  console_.MoveCursor(10, 20);
  console_.Write("left over");
  ShowBanner();
  const Screen& screen = console_.screen();
  const std::string rule = " " + std::string(78, '#');
  const std::string expected[] = {
      "",
      rule,
      " # QUIRALEN/PC  (Ranglisten für Mehrpersonenspiele)" + std::string(27, ' ') + "#",
      " # Version 1.18" + std::string(44, ' ') + "[2002-12-31 14:46] #",
      rule,
      "",
      "",
  };
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(expected[row - 1], screen.Row(row)) << row;
  for (int row = 8; row <= 25; ++row) EXPECT_EQ("", screen.Row(row)) << row;
  for (int row = 2; row <= 5; ++row) {
    EXPECT_NE(U' ', screen.Cell(79, row)) << row;
    EXPECT_EQ(U' ', screen.Cell(80, row)) << row;
  }
  EXPECT_EQ(U'ü', screen.Cell(30, 3));
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(7, screen.cursorRow());
  console_.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal_, screen));
}

}  // namespace
