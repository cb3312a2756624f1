// The results file as the explanations read it (its lines, the data line
// after a line, a character in quotation marks in either encoding), and
// the words they share: a leading integer, a text without its blanks, the
// holder of a lock, what a file error means.
#include "explain/explanation_text.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/results_file_test.h"

namespace {

class ExplanationTextTest : public ResultsFileTest {};

// Comment lines before the first game and between its lines; a line ended
// by CR alone.
const std::string kText = "* Kopf\r\n Partie 1\r\n 2\r\n* Zwischen\r\n 30 A\r 20 B\r\n";

TEST_F(ExplanationTextTest, LinesAreTheBytesBetweenLineEnds) {
  ASSERT_FALSE(Read(kText).has_value());
  const ResultsFile f = File();
  const std::size_t title = kText.find(" Partie");
  const std::size_t count = kText.find(" 2\r");
  const std::size_t first = kText.find(" 30 A");
  const std::size_t second = kText.find(" 20 B");
  struct Case {
    const char* what;
    std::size_t offset;
    std::string_view rest, around, next;
    std::size_t nextAt;
  };
  const Case kCases[] = {
      {"a comment line", 0, "* Kopf", "* Kopf", "Partie 1", title},
      {"inside a title line", title + 3, "rtie 1", " Partie 1", "2", count},
      {"a count line, before a comment line", count, " 2", " 2", "30 A", first},
      {"a line ended by CR alone", first + 1, "30 A", " 30 A", "20 B", second},
      {"the last line", second, " 20 B", " 20 B", "", kNoPlace},
      {"a line end", count + 2, "", " 2", "30 A", first},
      {"the end of the text", kText.size(), "", "", "", kNoPlace},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rest, f.RestOfLine(c.offset));
    EXPECT_EQ(c.around, f.LineAround(c.offset));
    EXPECT_EQ(c.next, f.NextDataLine(c.offset));
    EXPECT_EQ(c.nextAt, f.NextDataLineAt(c.offset));
  }
}

// Byte 26 ends the data: no line goes past it and no data line follows it;
// nor does a data line follow the comment lines at the end.
TEST_F(ExplanationTextTest, NoDataLineFollowsTheEndOfTheData) {
  ASSERT_FALSE(Read(" P\r\n 0 x\x1ay\r\n\x1a 2\r\n").has_value());
  EXPECT_EQ(" 0 x", File().RestOfLine(4));
  EXPECT_EQ(" 0 x", File().LineAround(6));
  EXPECT_EQ(kNoPlace, File().NextDataLineAt(4));
  ASSERT_FALSE(Read(" P\r\n 0\r\n* Ende\r\n* noch\r\n").has_value());
  EXPECT_EQ(kNoPlace, File().NextDataLineAt(4));
  EXPECT_EQ("", File().NextDataLine(4));
}

TEST_F(ExplanationTextTest, ACharacterIsQuotedWholeWithItsCodePointBeyondAscii) {
  // The character looked at stands right after "1 " or, with no such
  // place, beyond the end.
  struct Case {
    const char* what;
    std::string name;
    std::string quoted;
  };
  const Case kCases[] = {
      {"ASCII in UTF-8", "J\xC3\xBCrgen", "„J“"},
      {"a letter of UTF-8", "\xC3\xBCrgen", "„ü“ (U+00FC)"},
      {"a character of four bytes", "\xF0\x9F\x8E\xB2", "„🎲“ (U+1F3B2)"},
      {"a combining mark alone", "\xCC\x81", "„\xCC\x81“ (U+0301)"},
      {"a code page 437 byte", "\x81rgen", "„\\x81“"},
      {"a control byte", "\x01", "„\\x01“"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string text = " P\r\n 1\r\n 1 " + c.name + "\r\n";
    ASSERT_FALSE(Read(text).has_value());
    EXPECT_EQ(c.quoted, File().QuotedCharacter(text.find("1 ") + 2));
  }
  EXPECT_EQ("„\\x00“", File().QuotedCharacter(99));
}

// The reader's own rules for the token, which ends at a blank or tab.
TEST(StartsWithInteger, ADecimalTokenAloneOrBeforeMore) {
  struct Case {
    std::string_view text;
    bool alone, beforeMore;
  };
  const Case kCases[] = {
      {"12", true, false},
      {" \t12 \t", true, false},
      {" 12 Anna", false, true},
      {"-7\tx", false, true},
      {"+0 x", false, true},
      {"99999999999 Anna", false, true},  // beyond 32 bits: still digits
      {"12A", false, false},
      {"12A B", false, false},
      {"$1F Anna", false, false},  // a hexadecimal number is no count or points
      {"1,5 Anna", false, false},
      {"- 5", false, false},
      {"Anna 12", false, false},
      {"", false, false},
      {" \t", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(c.alone, StartsWithInteger(c.text, true));
    EXPECT_EQ(c.beforeMore, StartsWithInteger(c.text, false));
  }
}

TEST(WithoutOuterBlanks, TakesBlanksAndTabsFromBothEndsOnly) {
  EXPECT_EQ("A \t b", WithoutOuterBlanks(" \t A \t b\t "));
  EXPECT_EQ("", WithoutOuterBlanks(" \t "));
  EXPECT_EQ("\r\nA\x1a", WithoutOuterBlanks("\r\nA\x1a"));
  EXPECT_EQ("", AfterFiller(""));
  EXPECT_EQ(" A", AfterFiller("x A"));
}

TEST(LockedByAnotherProcess, NamesTheHolderAsFarAsItIsKnown) {
  const std::string kLocked = "Die Datei ist von einem anderen Prozess gesperrt";
  LockHolder holder;
  EXPECT_EQ(kLocked + " (welcher Prozess die Sperre hält, lässt sich nicht feststellen)",
            LockedByAnotherProcess(holder));
  holder.command = "vi";  // a name without its process is no holder
  EXPECT_EQ(kLocked + " (welcher Prozess die Sperre hält, lässt sich nicht feststellen)",
            LockedByAnotherProcess(holder));
  holder.pid = 4711;
  EXPECT_EQ(kLocked + " („vi“, Prozessnummer 4711)", LockedByAnotherProcess(holder));
  holder.command.clear();
  EXPECT_EQ(kLocked + " (Prozessnummer 4711)", LockedByAnotherProcess(holder));
}

TEST(ReasonOfFileError, EachNumberItsSentence) {
  struct Case {
    int number;
    const char* reason;
  };
  const Case kCases[] = {
      {3, "Das Verzeichnis gibt es nicht."},
      {4, "Es sind zu viele Dateien geöffnet."},
      {5, "Der Zugriff wurde verweigert."},
      {101, "Der Datenträger ist voll oder die Datei darf nicht weiter wachsen."},
      {150, "Der Datenträger ist schreibgeschützt."},
      {152, "Das Laufwerk ist nicht bereit."},
      {154, "Ein Lese- oder Schreibfehler des Geräts (Prüfsumme)."},
      {156, "Das Gerät kann nicht gefunden werden."},
      {158, "Ein Sektor wurde nicht gefunden."},
      {160, "Ein Schreibfehler des Geräts."},
      {161, "Ein Lesefehler des Geräts."},
      {162, "Ein allgemeiner Gerätefehler."},
      // The device faults without a sentence of their own.
      {151, "Ein Gerätefehler."},
      {153, "Ein Gerätefehler."},
      {159, "Ein Gerätefehler."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(c.reason, ReasonOfFileError(c.number));
  }
}

}  // namespace
