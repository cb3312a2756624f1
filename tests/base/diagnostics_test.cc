// The diagnostics on their own: where lines begin, how file contents are
// made safe for a terminal, and the lines that Render gives.
#include "base/diagnostics.h"
#include "base/utf8.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text_file.h"

namespace {

TEST(LineIndex, CrAndCrLfEndLinesAndOffsetsFindTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t offset;
    std::size_t line, column;
  };
  const Case kCases[] = {
      {"first byte", "AB\r\nCD", 0, 1, 1},
      {"on the CR", "AB\r\nCD", 2, 1, 3},
      {"on the LF of a CR LF", "AB\r\nCD", 3, 1, 4},
      {"after a CR LF", "AB\r\nCD", 5, 2, 2},
      {"after a CR alone", "AB\rCD", 3, 2, 1},
      {"an empty line", "A\r\n\r\nB", 3, 2, 1},
      {"after the empty line", "A\r\n\r\nB", 5, 3, 1},
      {"two CRs, one LF", "A\r\r\nB", 4, 3, 1},
      {"a lone LF is no line end in held text", "A\nB", 2, 1, 3},
      {"at the end", "A\r\n", 3, 2, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const LinePlace place = LineIndex(c.text).PlaceOf(c.offset);
    EXPECT_EQ(c.line, place.line);
    EXPECT_EQ(c.column, place.column);
  }
}

// The index keeps a mark every 1024 bytes; every offset of texts whose line
// ends fall on, before and after the marks (a CR LF split by a mark, lines
// longer than the marks' distance, many short lines) gets the place that
// counting the line ends from the text's start gives.
TEST(LineIndex, EveryOffsetAcrossItsMarksAsCountedFromTheStart) {
  std::vector<std::string> texts;
  for (std::size_t split : {1022u, 1023u, 1024u, 1025u}) {
    std::string text(split, 'x');
    text += "\r\n\r\rA\r\n";
    text += std::string(3000, 'y');
    texts.push_back(text + "\r\n");
  }
  std::string shortLines;
  for (int i = 0; i < 900; ++i) shortLines += i % 3 == 0 ? "ab\r" : i % 3 == 1 ? "c\r\n" : "\n\r\n";
  texts.push_back(shortLines);
  for (const std::string& text : texts) {
    const LineIndex index(text);
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t offset = 0; offset <= text.size() + 2; ++offset) {
      // A line begins after a CR, or after the LF that follows a CR.
      if (offset > 0 && offset <= text.size() && text[offset - 1] == '\r' &&
          (offset == text.size() || text[offset] != '\n')) {
        ++line;
        start = offset;
      } else if (offset >= 2 && offset <= text.size() && text[offset - 1] == '\n' &&
                 text[offset - 2] == '\r') {
        ++line;
        start = offset;
      }
      const LinePlace place = index.PlaceOf(offset);
      ASSERT_EQ(line, place.line) << "offset " << offset << " of " << text.size();
      ASSERT_EQ(offset - start + 1, place.column) << "offset " << offset;
    }
  }
  // Without a text every offset is in line 1.
  EXPECT_EQ(1u, LineIndex().PlaceOf(5000).line);
  EXPECT_EQ(5001u, LineIndex().PlaceOf(5000).column);
}

TEST(Shown, ControlBytesAndBytesWithoutACharacterAsHex) {
  constexpr TextEncoding kAsRead = TextEncoding::kAsRead;
  constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;
  // Code page 437: no character known.
  EXPECT_EQ(" M\\x81ller", Shown(" M\x81ller", kAsRead));
  EXPECT_EQ("\\x1B[31m\\x09\\x0A\\x0D\\x00\\x7F",
            Shown(std::string("\x1b[31m\t\n\r\0\x7f", 10), kAsRead));
  // A UTF-8 file's characters as they are, in any script; its control
  // characters (C1 too) as hex.
  EXPECT_EQ(" M\xC3\xBCller \xC2\xA0\xC3\xBF \xC5\x81 \xE7\x8E\x8B \xF0\x9F\x8E\xB2",
            Shown(" M\xC3\xBCller \xC2\xA0\xC3\xBF \xC5\x81 \xE7\x8E\x8B \xF0\x9F\x8E\xB2", kUtf8));
  EXPECT_EQ("\\xC2\\x80\\xC2\\x9F\\x1B", Shown("\xC2\x80\xC2\x9F\x1b", kUtf8));
}

TEST(ShownName, ValidUtf8StaysAndEverythingElseIsHex) {
  EXPECT_EQ("Saison/M\xC3\xBCller.DAT", ShownName("Saison/M\xC3\xBCller.DAT"));
  EXPECT_EQ("\\x1B]0;x\\x07.DAT", ShownName("\x1b]0;x\x07.DAT"));
  EXPECT_EQ("\\xFC.DAT", ShownName("\xFC.DAT"));          // no UTF-8
  EXPECT_EQ("\\xC2\\x85.DAT", ShownName("\xC2\x85.DAT"));  // U+0085, a control
}

// The controls that turn text around are escaped, their neighbours are not.
TEST(ShownName, DirectionControlsAreHex) {
  struct Case {
    const char* bytes;
    const char* shown;
  };
  const Case kCases[] = {
      {"\xE2\x80\x94", "\xE2\x80\x94"},        // U+2014, a dash
      {"\xE2\x80\xAA", "\\xE2\\x80\\xAA"},  // U+202A
      {"\xE2\x80\xAE", "\\xE2\\x80\\xAE"},  // U+202E, right-to-left override
      {"\xE2\x80\xAF", "\xE2\x80\xAF"},        // U+202F, a narrow blank
      {"\xE2\x81\xA5", "\xE2\x81\xA5"},        // U+2065
      {"\xE2\x81\xA6", "\\xE2\\x81\\xA6"},  // U+2066
      {"\xE2\x81\xA9", "\\xE2\\x81\\xA9"},  // U+2069
      {"\xE2\x81\xAA", "\xE2\x81\xAA"},        // U+206A
      {"\xE2\x80\x8D", "\xE2\x80\x8D"},        // U+200D, the zero-width joiner
      {"\xE2\x80\x8E", "\\xE2\\x80\\x8E"},  // U+200E, left-to-right mark
      {"\xE2\x80\x8F", "\\xE2\\x80\\x8F"},  // U+200F, right-to-left mark
      {"\xD8\x9C", "\\xD8\\x9C"},          // U+061C, Arabic letter mark
      {"\xD8\x9B", "\xD8\x9B"},                // U+061B, Arabic semicolon
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(std::string("T") + c.shown + ".DAT", ShownName(std::string("T") + c.bytes + ".DAT"));
  }
}

// What a descriptor gets from WriteDiagnostics.
std::string Written() {
  int ends[2];
  if (::pipe(ends) != 0) return "(no pipe)";
  WriteDiagnostics(ends[1]);
  ::close(ends[1]);
  std::string text;
  char piece[256];
  for (ssize_t count; (count = ::read(ends[0], piece, sizeof piece)) > 0;) {
    text.append(piece, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  return text;
}

// The fixed line follows whatever could be formed, and only when something
// could not; a new run starts without it.
TEST(WriteDiagnostics, TheFixedLineFollowsWhatCouldBeFormed) {
  Diagnostics& diagnostics = TheDiagnostics();
  diagnostics.Reset();
  EXPECT_EQ("", Written());
  diagnostics.SetResultsFile("T.DAT");
  diagnostics.Warning(kNoPlace, "Eine Warnung.");
  EXPECT_EQ("T.DAT: Warnung: Eine Warnung.\n", Written());
  diagnostics.MarkLost();
  EXPECT_EQ("T.DAT: Warnung: Eine Warnung.\n" + std::string(kDiagnosticsLost), Written());
  diagnostics.Reset();
  diagnostics.MarkLost();
  EXPECT_EQ(kDiagnosticsLost, Written());
  diagnostics.Reset();
  EXPECT_EQ("", Written());
}

TEST(Utf8Sequence, StrictLengthsAndCodePoints) {
  struct Case {
    std::string bytes;
    std::size_t length;
    uint32_t codePoint;
  };
  const Case kCases[] = {
      {"A", 1, 0x41},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC1\xBF", 0, 0},          // overlong
      {"\xE0\x9F\xBF", 0, 0},      // overlong
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xC3", 0, 0},              // cut
      {"\xE2\x82", 0, 0},          // cut
      {"\xC3\x41", 0, 0},          // no continuation
      {"\x80", 0, 0},
      {"\xFF", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    uint32_t codePoint = 0;
    EXPECT_EQ(c.length, Utf8Sequence(c.bytes, 0, codePoint));
    if (c.length > 0) {
      EXPECT_EQ(c.codePoint, codePoint);
    }
  }
}

// A cut by characters on a text long enough to be counted a word at a
// time: every count, with the word boundaries falling inside characters
// of each length.
TEST(Utf8PrefixLength, EveryCutEndsAfterWholeCharacters) {
  const std::string kPieces[] = {"A",  "\xC3\xA4", "\xE7\x8E\x8B", "\xF0\x9F\x8E\xB2", " ",
                                 "\xCE\xB1", "\xCE\xB2", "b", "\xE2\x82\xAC", "c"};
  for (std::size_t shift = 0; shift < 4; ++shift) {
    std::string text(shift, 'x');
    std::vector<std::size_t> ends(shift + 1);  // the bytes of the first n characters
    for (std::size_t i = 0; i < shift; ++i) ends[i + 1] = i + 1;
    for (int round = 0; round < 4; ++round) {
      for (const std::string& piece : kPieces) {
        text += piece;
        ends.push_back(text.size());
      }
    }
    for (std::size_t n = 0; n < ends.size() + 3; ++n) {
      SCOPED_TRACE(testing::Message() << "shift " << shift << ", " << n << " characters");
      EXPECT_EQ(n < ends.size() ? ends[n] : text.size(), Utf8PrefixLength(text, n));
    }
  }
}

class DiagnosticsTest : public testing::Test {
 protected:
  void SetUp() override {
    d_.SetResultsFile("T.DAT");
    d_.KeepResultsText("* x\r\n Partie 1\r\n 2\r\n 30A\r\n", TextEncoding::kAsRead);
  }
  Diagnostics d_;
};

TEST_F(DiagnosticsTest, NothingToSayIsNothing) {
  Diagnostics empty;
  EXPECT_EQ("", empty.Render());
  EXPECT_FALSE(empty.HasError());
}

TEST_F(DiagnosticsTest, ErrorsWithLineAndColumnHintsWithLineOthersWithTheFile) {
  d_.Error(106, 21, true, "Zahl?");      // "30A" in line 4, column 2
  d_.Hint(7, "Partie!");                 // line 2
  d_.Hint(kNoPlace, "allgemein");
  d_.ErrorOfFile(101, "T.PAR", "voll");
  EXPECT_TRUE(d_.HasError());
  EXPECT_EQ(
      "T.DAT:4:2: Fehler 106: Zahl?\n"
      "T.DAT:2: Hinweis: Partie!\n"
      "T.DAT: Hinweis: allgemein\n"
      "T.PAR: Fehler 101: voll\n",
      d_.Render());
}

TEST_F(DiagnosticsTest, WarningsInFileOrderAfterTheErrorsAndCut) {
  for (int i = 0; i < 25; ++i) d_.Warning(static_cast<std::size_t>(25 - i), "w");
  d_.MoreWarnings(3);
  d_.Error(215, kNoPlace, false, "e");
  const std::string text = d_.Render();
  EXPECT_EQ(0u, text.find("T.DAT: Fehler 215: e\nT.DAT:1: Warnung: w\n"));
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(1 + Diagnostics::kMaxWarningsShown + 1, lines);
  // 5 cut and 3 never kept.
  EXPECT_NE(std::string::npos, text.find("T.DAT: Hinweis: 8 weitere Warnungen nicht gezeigt.\n"));
}

TEST_F(DiagnosticsTest, OneHiddenWarningIsSingular) {
  for (std::size_t i = 0; i <= Diagnostics::kMaxWarningsShown; ++i) d_.Warning(0, "w");
  EXPECT_NE(std::string::npos, d_.Render().find(": Hinweis: 1 weitere Warnung nicht gezeigt.\n"));
}

TEST_F(DiagnosticsTest, TheResultsFileNameIsMadeSafe) {
  d_.SetResultsFile("\x1b[2J.DAT");
  d_.Warning(0, "w");
  EXPECT_EQ("\\x1B[2J.DAT:1: Warnung: w\n", d_.Render());
}

TEST_F(DiagnosticsTest, ResetForgetsEverything) {
  d_.Error(106, 0, true, "x");
  d_.MoreWarnings(2);
  d_.Reset();
  EXPECT_EQ("", d_.Render());
  EXPECT_FALSE(d_.HasError());
  EXPECT_EQ("", d_.ResultsText());
}

}  // namespace
