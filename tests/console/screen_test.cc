// The screen model: cells, cursor, wrapping after column 80, scrolling below
// row 25, and the characters of code page 437.
#include "console/screen.h"

#include <string>

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace {

// Hands each byte to Put as the character of the same number, with no code page table between, so
// it suits ASCII only. Without the cast a byte above 127 could be negative as a char and turn into
// a huge char32_t. Carriage return and line feed get no special treatment here, unlike in the
// member Screen::PutText tested further down.
void PutText(Screen& screen, const std::string& text) {
  for (char c : text) screen.Put(static_cast<unsigned char>(c));
}

TEST(Screen, WrapsAfterColumn80AtOnce) {
  Screen screen;
  // Thirteen characters from column 68 fill columns 68 to 80 exactly, so the last one triggers the
  // wrap.
  screen.MoveCursor(68, 10);
  PutText(screen, "Spieler: 100 ");
  // The blank lands in column 80 and the cursor is already on the next row.
  EXPECT_EQ(std::string(67, ' ') + "Spieler: 100", screen.Row(10));
  EXPECT_EQ(U' ', screen.Cell(80, 10));
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(11, screen.cursorRow());
  // This lands in column 1 of row 11, so the wrap was already complete and not put off until the
  // next character.
  screen.Put(U'x');
  EXPECT_EQ("x", screen.Row(11));
}

TEST(Screen, ScrollsBelowTheLastRow) {
  Screen screen;
  PutText(screen, "top");
  screen.MoveCursor(1, 2);
  PutText(screen, "second");
  screen.MoveCursor(1, 25);
  PutText(screen, "bottom");
  // On row 25 a line feed moves the contents up instead of the cursor: "top" is lost, row 2
  // becomes row 1, row 25 becomes row 24, and a blank row comes in below.
  screen.LineFeed();
  EXPECT_EQ("second", screen.Row(1));
  EXPECT_EQ("bottom", screen.Row(24));
  EXPECT_EQ("", screen.Row(25));
  EXPECT_EQ(7, screen.cursorColumn());  // a line feed keeps the column
  EXPECT_EQ(25, screen.cursorRow());

  // Wrapping from the last cell of the screen scrolls as well.
  screen.MoveCursor(80, 25);
  // The character is stored before the screen scrolls, so it ends up in row 24 and pushes "bottom"
  // from row 24 to row 23.
  screen.Put(U'z');
  EXPECT_EQ(std::string(79, ' ') + "z", screen.Row(24));
  EXPECT_EQ("", screen.Row(25));
  EXPECT_EQ("bottom", screen.Row(23));
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(25, screen.cursorRow());
}

TEST(Screen, CarriageReturnAndLineFeed) {
  Screen screen;
  screen.MoveCursor(30, 4);
  screen.CarriageReturn();
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(4, screen.cursorRow());
  // The column is set to 30 again because the carriage return left it at 1, where a line feed that
  // also returned the carriage would go unnoticed.
  screen.MoveCursor(30, 4);
  screen.LineFeed();
  EXPECT_EQ(30, screen.cursorColumn());
  EXPECT_EQ(5, screen.cursorRow());
}

TEST(Screen, BackspaceStopsAtColumn1) {
  Screen screen;
  screen.MoveCursor(2, 9);
  screen.Backspace();
  // The second step has no column left to go to; it must not climb to the end of row 8.
  screen.Backspace();
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(9, screen.cursorRow());
}

TEST(Screen, MoveCursorIgnoresPositionsOffTheScreen) {
  struct Case {
    int column, row;
    bool moves;
  };
  const Case kCases[] = {
      {1, 1, true},   {80, 25, true}, {0, 5, false},   {5, 0, false},
      {81, 5, false}, {5, 26, false}, {-1, 5, false},  {255, 255, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    Screen screen;
    // No case names column 7 or row 7, so an ignored move can be told from one that was carried
    // out or clamped to the edge. With 81,5 the valid row must not be taken over either: the
    // cursor stays at 7,7.
    screen.MoveCursor(7, 7);
    screen.MoveCursor(c.column, c.row);
    EXPECT_EQ(c.moves ? c.column : 7, screen.cursorColumn());
    EXPECT_EQ(c.moves ? c.row : 7, screen.cursorRow());
  }
}

TEST(Screen, ClearBlanksEverythingAndHomesTheCursor) {
  Screen screen;
  screen.MoveCursor(40, 20);
  PutText(screen, "text");
  screen.Clear();
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ("", screen.Row(row));
  EXPECT_EQ(1, screen.cursorColumn());
  EXPECT_EQ(1, screen.cursorRow());
}

TEST(Screen, ChangedRowsOnlyForCellsThatChange) {
  Screen screen;
  // Taking the rows also resets them, so whatever a new screen reports is removed before the first
  // write under test.
  screen.TakeChangedRows();
  screen.MoveCursor(1, 3);
  PutText(screen, "abc");
  // Row r is bit r - 1, so row 3 alone gives 4.
  EXPECT_EQ(uint32_t{1} << 2, screen.TakeChangedRows());
  screen.MoveCursor(1, 3);
  PutText(screen, "abc");
  EXPECT_EQ(0u, screen.TakeChangedRows());
  screen.MoveCursor(1, 25);
  screen.LineFeed();
  // A scroll reports every row, even those that were blank before and are blank after.
  EXPECT_EQ(kAllRows, screen.TakeChangedRows());
}

// PutText places a whole text at once; it must leave the screen, the cursor
// and the changed rows exactly as the bytes put one by one do.
TEST(Screen, PutTextIsPutByteByByte) {
  struct Case {
    const char* what;
    int column, row;
    std::string text;
  };
  const Case kCases[] = {
      {"the text the row already shows", 1, 3, "Spieler: 12 "},
      {"within a row", 5, 3, "Spieler: 12 "},
      {"to the last column", 68, 10, "Spieler: 100 "},
      {"past the last column", 75, 10, "abcdefghijkl"},
      {"line ends inside", 70, 4, "ab\r\ncd\nef\rgh"},
      {"scrolling at the bottom", 60, 25, std::string(50, 'x') + "\r\n" + "z\x81\x07"},
      {"more than a screen", 1, 1, std::string(2100, 'q')},
      {"only line ends", 9, 25, "\r\n\n\r"},
      {"empty", 9, 9, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Screen expected;
    Screen actual;
    for (Screen* screen : {&expected, &actual}) {
      screen->MoveCursor(1, 3);
      PutText(*screen, "Spieler: 12 ");  // the same text again changes nothing
      screen->TakeChangedRows();
      screen->MoveCursor(c.column, c.row);
    }
    for (char byte : c.text) {
      if (byte == '\r') {
        expected.CarriageReturn();
      } else if (byte == '\n') {
        expected.LineFeed();
      } else {
        expected.Put(CodePage437Cell(static_cast<unsigned char>(byte)));
      }
    }
    actual.PutText(c.text);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(expected.Cell(column, row), actual.Cell(column, row)) << column << "," << row;
      }
    }
    EXPECT_EQ(expected.cursorColumn(), actual.cursorColumn());
    EXPECT_EQ(expected.cursorRow(), actual.cursorRow());
    EXPECT_EQ(expected.TakeChangedRows(), actual.TakeChangedRows());
  }
}

TEST(CodePage437Cell, Characters) {
  struct Case {
    unsigned char byte;
    char32_t character;
  };
  const Case kCases[] = {
      {'A', U'A'},  {' ', U' '},  {'~', U'~'},      {0x81, U'ü'}, {0x84, U'ä'},
      {0x94, U'ö'}, {0xE1, U'ß'}, {0x8E, U'Ä'},     {0x9A, U'Ü'}, {0xC4, U'─'},
      {0xFE, U'■'}, {0xFF, U'\u00A0'}, {0x07, U' '}, {0x7F, U' '},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(c.character, CodePage437Cell(c.byte));
  }
}

TEST(AppendUtf8, EveryLength) {
  std::string out;
  // One character for each length of UTF-8, from one byte to four, appended to the same string so
  // that earlier output must survive.
  for (char32_t c : {U'a', U'ü', U'─', U'\U0001F600'}) AppendUtf8(out, c);
  EXPECT_EQ("a\xC3\xBC\xE2\x94\x80\xF0\x9F\x98\x80", out);
}

}  // namespace
