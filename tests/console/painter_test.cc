// The painter: the bytes that bring the terminal's picture to the screen's,
// the gathering of rapid rewrites, the window, redraws.
#include "console/painter.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/screen.h"
#include "support/fake_terminal.h"

namespace {

// A screen painted after every change, as the console paints it after
// every write.
class PaintedScreen {
 public:
  explicit PaintedScreen(FakeTerminal& terminal) : painter_(terminal) {}

  void Clear() {
    screen_.Clear();
    painter_.ClearTerminal();
    painter_.Paint(screen_, false);
  }
  void MoveCursor(int column, int row) { screen_.MoveCursor(column, row); }
  void Write(std::string_view text) {
    screen_.PutText(text);
    painter_.Paint(screen_, false);
  }
  void Write(int column, int row, std::string_view text) {
    MoveCursor(column, row);
    Write(text);
  }
  void PlaceCursor() { painter_.Paint(screen_, true); }

  const Screen& screen() const { return screen_; }
  const Painter& painter() const { return painter_; }

 private:
  Screen screen_;
  Painter painter_;
};

TEST(Painter, SendsOnlyTheCellsThatChanged) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  painted.Clear();
  EXPECT_EQ("\x1b[H\x1b[2J", terminal.TakeSent());

  painted.Write(68, 10, "Spieler: 12 ");
  // The blanks stand on the terminal already.
  EXPECT_EQ("\x1b[10;68HSpieler:\x1b[10;77H12", terminal.TakeSent());

  // The same text again changes no cell: nothing at all goes out, not even
  // a cursor move.
  int sends = terminal.sends;
  for (int i = 0; i < 1000; ++i) painted.Write(68, 10, "Spieler: 12 ");
  EXPECT_EQ("", terminal.TakeSent());
  EXPECT_EQ(sends, terminal.sends);

  // One digit changes: one cell; the terminal's cursor stays behind it.
  painted.Write(68, 10, "Spieler: 13 ");
  EXPECT_EQ("\x1b[10;78H3", terminal.TakeSent());

  // The cursor goes where the screen's cursor stands only when placed.
  painted.Write(2, 8, "");
  EXPECT_EQ("", terminal.TakeSent());
  painted.PlaceCursor();
  EXPECT_EQ("\x1b[8;2H", terminal.TakeSent());
  EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
}

// A slow display gets a row rewritten again and again at most every 20 ms;
// any other change, and placing the cursor, sends what was gathered at once.
TEST(Painter, GathersRapidRewritesOfOneRow) {
  FakeTerminal terminal;
  terminal.clockMs = 1000;
  PaintedScreen painted(terminal);
  painted.Clear();
  painted.Write(68, 10, "Spieler: 12 ");
  terminal.TakeSent();

  terminal.clockMs = 1005;
  painted.Write(68, 10, "Spieler: 13 ");
  terminal.clockMs = 1010;
  painted.Write(68, 10, "Spieler: 14 ");
  painted.Write(68, 10, "Spieler: 14 ");  // changes nothing, sends nothing
  EXPECT_EQ("", terminal.TakeSent());

  terminal.clockMs = 1020;
  painted.Write(68, 10, "Spieler: 15 ");
  EXPECT_EQ("\x1b[10;78H3\x1b[10;78H4\x1b[10;78H5", terminal.TakeSent());
  EXPECT_EQ("                                                                   Spieler: 15",
            terminal.PictureRow(10));

  terminal.clockMs = 1021;
  painted.Write(68, 10, "Spieler: 16 ");
  EXPECT_EQ("", terminal.TakeSent());
  painted.Write(1, 11, "x");
  EXPECT_EQ("\x1b[10;78H6\x1b[11;1Hx", terminal.TakeSent());

  painted.Write(68, 10, "Spieler: 17 ");
  painted.Write(68, 10, "Spieler: 18 ");
  painted.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
}

// What is gathered goes out before the terminal is cleared, and when the
// painter ends.
TEST(Painter, GatheredChangesGoOutAtAClearAndAtTheEnd) {
  for (bool byClear : {true, false}) {
    SCOPED_TRACE(byClear);
    FakeTerminal terminal;
    terminal.clockMs = 1000;
    {
      PaintedScreen painted(terminal);
      painted.Clear();
      painted.Write(68, 10, "Spieler: 12 ");
      terminal.TakeSent();
      painted.Write(68, 10, "Spieler: 13 ");
      EXPECT_EQ("", terminal.TakeSent());
      if (byClear) {
        painted.Clear();
        EXPECT_EQ("\x1b[10;78H3\x1b[H\x1b[2J", terminal.TakeSent());
      }
    }
    if (!byClear) {
      EXPECT_EQ("\x1b[10;78H3", terminal.TakeSent());
    }
  }
}

TEST(Painter, CodePage437GoesOutAsUtf8) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  painted.Clear();
  terminal.TakeSent();
  painted.Write("f\x81r");
  EXPECT_EQ("f\xC3\xBCr", terminal.TakeSent());
  EXPECT_EQ("für", terminal.PictureRow(1));
}

TEST(Painter, AddressesTheCellAfterColumn80Explicitly) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  painted.Clear();
  terminal.TakeSent();
  painted.Write(79, 3, "abcd");
  EXPECT_EQ("\x1b[3;79Hab\x1b[4;1Hcd", terminal.TakeSent());
  painted.Write(80, 5, "e");
  EXPECT_EQ("\x1b[5;80He", terminal.TakeSent());
  painted.PlaceCursor();
  EXPECT_EQ("\x1b[6;1H", terminal.TakeSent());
  EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
}

// The terminal's picture follows the model through every kind of write:
// overwrites, wraps, line ends and scrolls of the whole screen.
TEST(Painter, PictureFollowsTheScreenThroughScrolling) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  painted.Clear();
  for (int row = 1; row <= 25; ++row) {
    painted.Write(row, row, "row " + std::to_string(row));
    painted.PlaceCursor();
    ASSERT_EQ("", PictureDifference(terminal, painted.screen()));
  }
  painted.Write(75, 25, "wrapping at the bottom scrolls");
  painted.PlaceCursor();
  ASSERT_EQ("", PictureDifference(terminal, painted.screen()));
  EXPECT_EQ(std::string(24, ' ') + "row 25" + std::string(44, ' ') + "wrappi",
            painted.screen().Row(24));
  for (int i = 0; i < 30; ++i) {
    painted.Write("line " + std::to_string(i));
    painted.Write("\r\n");
    painted.PlaceCursor();
    ASSERT_EQ("", PictureDifference(terminal, painted.screen())) << i;
  }
  // The picture stayed in the top left 80x25 of the bigger terminal.
  for (int row = 1; row <= FakeTerminal::kRows; ++row) {
    std::string full = terminal.PictureRow(row);
    EXPECT_LE(full.size(), 80u) << row;
  }
}

TEST(Painter, FirstPictureWithoutAClearDrawsEveryCell) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  painted.Write("x");
  painted.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
}

TEST(Painter, WithoutADisplayNothingIsSent) {
  FakeTerminal terminal;
  terminal.hasDisplay = false;
  PaintedScreen painted(terminal);
  painted.Clear();
  painted.Write("text");
  painted.Write("\r\n");
  painted.PlaceCursor();
  EXPECT_EQ(0, terminal.sends);
  EXPECT_EQ("text", painted.screen().Row(1));
}

// A window smaller than the screen gets only its own cells, and the wrap
// at its last column is never relied on; once larger, a redraw gives it
// the whole picture.
TEST(Painter, SmallWindowGetsItsCellsOnlyAndTheWholePictureOnRedraw) {
  const std::string rule = " " + std::string(78, '#');
  FakeTerminal terminal;
  terminal.windowColumns = 40;
  terminal.windowRows = 12;
  PaintedScreen painted(terminal);
  painted.Clear();
  painted.Write(1, 2, rule);
  painted.Write(30, 9, "across the window's right edge");
  painted.Write(39, 11, "abcd");
  painted.Write(1, 20, "below the window");
  painted.PlaceCursor();
  EXPECT_EQ(std::vector<std::string>{}, terminal.faults());
  EXPECT_EQ(rule.substr(0, 40), terminal.PictureRow(2));
  EXPECT_EQ(std::string(29, ' ') + "across the", terminal.PictureRow(9));
  EXPECT_EQ(std::string(38, ' ') + "ab", terminal.PictureRow(11));
  EXPECT_EQ("", terminal.PictureRow(12));
  // The cursor below the window stands on its last row.
  EXPECT_EQ(std::make_pair(17, 12),
            std::make_pair(terminal.pictureColumn(), terminal.pictureRow()));

  terminal.windowColumns = 80;
  terminal.windowRows = 25;
  terminal.redrawRequested = true;
  painted.Write("");
  painted.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
}

// A picture lost meanwhile (a stop, another program's output) comes back
// whole at the next write or cursor placement.
TEST(Painter, RedrawRequestSendsTheWholePictureAgain) {
  for (bool byWrite : {true, false}) {
    SCOPED_TRACE(byWrite);
    FakeTerminal terminal;
    PaintedScreen painted(terminal);
    painted.Clear();
    painted.Write(1, 2, " " + std::string(78, '#'));
    painted.Write(20, 16, "Abweichung");
    painted.PlaceCursor();
    terminal.Send("\x1b[H\x1b[2Jjunk\x1b[16;25Hjunk");
    terminal.redrawRequested = true;
    if (byWrite) {
      painted.Write("");
    }
    painted.PlaceCursor();
    EXPECT_EQ("", PictureDifference(terminal, painted.screen()));
    EXPECT_FALSE(terminal.redrawRequested);
  }
}

// Without a display the request is taken all the same: a pending one would
// cut every wait for a key short.
TEST(Painter, RedrawRequestWithoutADisplayIsTaken) {
  FakeTerminal terminal;
  terminal.hasDisplay = false;
  PaintedScreen painted(terminal);
  terminal.redrawRequested = true;
  painted.Write("x");
  EXPECT_FALSE(terminal.redrawRequested);
  EXPECT_EQ(0, terminal.sends);
}

// Where the terminal's cursor is known to stand: in column 1 after a clear
// and a placement there, not before the first picture, nor behind a cell.
TEST(Painter, KnowsWhenTheCursorStandsAtALineStart) {
  FakeTerminal terminal;
  PaintedScreen painted(terminal);
  EXPECT_FALSE(painted.painter().CursorAtLineStart());
  painted.Clear();
  EXPECT_TRUE(painted.painter().CursorAtLineStart());
  painted.Write(5, 3, "ab");
  painted.PlaceCursor();
  EXPECT_FALSE(painted.painter().CursorAtLineStart());
  painted.Write("\r\n");
  painted.PlaceCursor();
  EXPECT_TRUE(painted.painter().CursorAtLineStart());
  painted.Write(79, 4, "cd");  // the cell after column 80: not known
  EXPECT_FALSE(painted.painter().CursorAtLineStart());
}

}  // namespace
