// The ranking list as an XHTML 1.1 page: EscapeHtml by table, the page byte
// for byte, and every page the tests make validated against the DTD.
#include "report/html_ranking_list.h"

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "report/ranking_list_report.h"
#include "report/report_test.h"
#include "support/fake_file_system.h"
#include "support/report_heads.h"
#include "support/runtime_error_of.h"
#include "support/xhtml_validation.h"

namespace {

struct EscapeCase {
  const char* what;
  std::string name;
  std::string html;
};

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const EscapeCase kEscapeCases[] = {
    {"plain", "Spieler A", "Spieler A"},
    {"the leading blank goes", " Spieler A", "Spieler A"},
    {"all leading blanks go, inner and trailing ones stay", "   A  B ", "A  B "},
    {"blanks only", "   ", ""},
    {"empty", "", ""},
    {"a blank before an entity goes too", " &", "&amp;"},
    {"&amp; is kept", "A &amp; B", "A &amp; B"},
    {"a lone ampersand", "A & B", "A &amp; B"},
    {"another entity is escaped", "&lt;", "&amp;lt;"},
    {"the comparison keeps letter case", "&AMP;", "&amp;AMP;"},
    {"an ampersand before &amp;", "&&amp;", "&amp;&amp;"},
    {"an ampersand among the last four characters", "xy&amp", "xy&amp;amp"},
    {"an ampersand last", "R&", "R&amp;"},
    {"quotation marks and angle brackets", "\"<b>\"", "&quot;&lt;b&gt;&quot;"},
    {"the apostrophe stays", "O'Neil", "O'Neil"},
    {"code page 437 umlauts", " M\x81ller \x84\x94\x8e\x99\x9a",
     "M&uuml;ller &auml;&ouml;&Auml;&Ouml;&Uuml;"},
    {"ISO 8859-1 umlauts", " M\xfcller \xe4\xf6\xc4\xd6\xdc",
     "M&uuml;ller &auml;&ouml;&Auml;&Ouml;&Uuml;"},
    {"both sharp s", "Stra\xe1" "e Stra\xdf" "e", "Stra&szlig;e Stra&szlig;e"},
    {"byte 225 is a sharp s even where it meant an a with acute", "Jos\xe1",
     "Jos&szlig;"},
    {"other bytes above 127 stay", "\xb3\xe9\x9b\xff", "\xb3\xe9\x9b\xff"},
    // XML forbids every control character but the tab: each of the others
    // is the replacement character, also where the blanks in front go.
    {"control bytes", std::string("A\x01" "B\0C\x1f" "D\x1b\r\n", 10),
     "A&#xFFFD;B&#xFFFD;C&#xFFFD;D&#xFFFD;&#xFFFD;&#xFFFD;"},
    {"the tab stays", "A\tB", "A\tB"},
    {"a control byte after leading blanks", "  \x07 x", "&#xFFFD; x"},
    {"bytes 31, 32 and 127 around the line", "\x1f \x7f", "&#xFFFD; \x7f"},
    {"an escaped control byte next to an ampersand", "&\x02" "amp;", "&amp;&#xFFFD;amp;"},
    {"fifty control bytes", std::string(50, '\x10'), Repeated("&#xFFFD;", 50)},
    // The escaped name is never cut: 50 whole entities, no "&sz" at the end.
    {"fifty sharp s", std::string(50, '\xe1'), Repeated("&szlig;", 50)},
};

TEST(EscapeHtml, ReplacesByTable) {
  for (const EscapeCase& c : kEscapeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.html, EscapeHtml(c.name, TextEncoding::kAsRead));
  }
}

// In a run of a UTF-8 results file the held bytes are ISO 8859-1: the
// umlauts and sharp s are the page's entities, every other character above
// 127 a reference by number.
const EscapeCase kUtf8EscapeCases[] = {
    {"umlauts and sharp s", " M\xc3\xbcller \xc3\xa4\xc3\xb6\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f",
     "M&uuml;ller &auml;&ouml;&Auml;&Ouml;&Uuml;&szlig;"},
    {"a with acute is no sharp s", "Jos\xc3\xa1", "Jos&#225;"},
    {"the characters of the code page 437 umlaut bytes", "\xc2\x81\xc2\x84\xc2\x94",
     "&#129;&#132;&#148;"},
    {"the ends of ISO 8859-1", "\xc2\x80\xc2\xa0\xc3\xbf", "&#128;&#160;&#255;"},
    {"Polish and Turkish", "\xc5\x81ukasz Y\xc4\xb1lmaz \xc5\x9e" "ahin", "&#321;ukasz Y&#305;lmaz &#350;ahin"},
    {"Greek and Cyrillic", "\xce\x91\xce\xbb\xcf\x86\xce\xb1 \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd",
     "&#913;&#955;&#966;&#945; &#1048;&#1074;&#1072;&#1085;"},
    {"Chinese and an emoji", "\xe7\x8e\x8b \xf0\x9f\x8e\xb2", "&#29579; &#127922;"},
    {"the two characters no XML document holds", "a\xef\xbf\xbe" "b\xef\xbf\xbf",
     "a&#xFFFD;b&#xFFFD;"},
    {"ASCII as ever", "A & <B>\x01", "A &amp; &lt;B&gt;&#xFFFD;"},
    {"fifty y with diaeresis", Repeated("\xc3\xbf", 50), Repeated("&#255;", 50)},
    {"fifty emoji", Repeated("\xf0\x9f\x8e\xb2", 50), Repeated("&#127922;", 50)},
};

TEST(EscapeHtml, Utf8RunsWriteEveryCharacterAbove127AsAReference) {
  for (const EscapeCase& c : kUtf8EscapeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.html, EscapeHtml(c.name, TextEncoding::kUtf8));
  }
}

const char kExampleRow[] =
    " <tr><td>1.</td><td class=\"name\">Spieler A</td><td>12.5000</td>"
    "<td>6.2500</td><td>2 / 0.750</td><td>4.6875</td></tr>\r\n";

class HtmlRankingListTest : public ReportTest {
 protected:
  // The page written, after checking that it is valid XHTML 1.1.
  std::string ValidPage() {
    std::string page = fs.Contents("T.HTM");
    EXPECT_EQ("", XhtmlValidationErrors(page));
    return page;
  }
};

TEST_F(HtmlRankingListTest, WritesTheExampleRow) {
  AddPlayer({" Spieler A", 12.5, 2, 0.75, 4.6875});
  WriteHtmlRankingList();
  EXPECT_EQ(std::string(kHtmlRankingListHead) + kExampleRow + kHtmlRankingListTail, ValidPage());
  EXPECT_TRUE(fs.Closed("T.HTM"));
  EXPECT_FALSE(reportFile.IsOpen());
}

TEST_F(HtmlRankingListTest, NoPlayersGiveTheHeaderRowAlone) {
  WriteHtmlRankingList();
  EXPECT_EQ(std::string(kHtmlRankingListHead) + kHtmlRankingListTail, ValidPage());
}

// Every place in order, names through nameId and escaped whole, numbers
// without blanks and negative ones with their sign; and the page stays
// valid with every kind of name the escape handles.
TEST_F(HtmlRankingListTest, WritesEveryPlaceInOrder) {
  for (const EscapeCase& c : kEscapeCases) {
    AddPlayer({c.name, 12.5, 2, 0.75, 4.6875});
  }
  AddPlayer({" Minus", -123456.5, 3, 1, -0.5});
  std::swap(*t().players[1], *t().players[2]);  // as a sort leaves them
  WriteHtmlRankingList();

  std::string rows;
  for (int16_t place = 1; place <= t().playerCount; ++place) {
    std::string numbers = "<td>12.5000</td><td>6.2500</td><td>2 / 0.750</td><td>4.6875</td>";
    std::string html;
    if (place == t().playerCount) {
      html = "Minus";
      numbers = "<td>-123456.5000</td><td>-41152.1667</td><td>3 / 1.000</td><td>-0.5000</td>";
    } else {
      int entry = place == 1 ? 1 : place == 2 ? 0 : place - 1;
      html = kEscapeCases[entry].html;
    }
    rows += " <tr><td>" + std::to_string(place) + ".</td><td class=\"name\">" + html +
            "</td>" + numbers + "</tr>\r\n";
  }
  EXPECT_EQ(std::string(kHtmlRankingListHead) + rows + kHtmlRankingListTail, ValidPage());
}

// A UTF-8 run's page holds ASCII only and stays valid with every kind of
// character: the C1 controls, the two that XML forbids, the last code point.
TEST_F(HtmlRankingListTest, Utf8NamesOfEveryKindKeepThePageValid) {
  t().SetEncoding(TextEncoding::kUtf8);
  for (const EscapeCase& c : kUtf8EscapeCases) AddPlayer({c.name, 12.5, 2, 0.75, 4.6875});
  AddPlayer({" \xc2\x85\xc2\x9f\xef\xbf\xbe\xf4\x8f\xbf\xbf\xef\xb7\x90", 1, 1, 1, 1});
  WriteHtmlRankingList();
  const std::string page = ValidPage();
  for (char c : page) ASSERT_LT(static_cast<unsigned char>(c), 128);
  for (const EscapeCase& c : kUtf8EscapeCases) {
    EXPECT_NE(std::string::npos, page.find("<td class=\"name\">" + c.html + "</td>")) << c.what;
  }
  EXPECT_NE(std::string::npos, page.find(">&#133;&#159;&#xFFFD;&#1114111;&#64976;<"));
}

TEST_F(HtmlRankingListTest, ShowsItsMessageOverTheRankingListsMessage) {
  WriteRankingList();
  WriteHtmlRankingList();
  const Screen& screen = TheConsole().screen();
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler", screen.Row(20));
  EXPECT_EQ(43, screen.cursorColumn());
  EXPECT_EQ(20, screen.cursorRow());
}

TEST_F(HtmlRankingListTest, ReplacesAnExistingFile) {
  fs.Put("T.HTM", std::string(5000, 'x'));
  WriteHtmlRankingList();
  EXPECT_EQ(std::string(kHtmlRankingListHead) + kHtmlRankingListTail, ValidPage());
}

TEST_F(HtmlRankingListTest, AFailedWriteKeepsTheWholeBlocksWritten) {
  WriteHtmlRankingList();
  const std::string complete = fs.Contents("T.HTM");
  ASSERT_GT(complete.size(), 3 * TextFile::kBufferSize);
  fs.FailWritesAfter(3 * TextFile::kBufferSize);
  EXPECT_EQ(101, RuntimeErrorOf([this] { WriteHtmlRankingList(); }));
  EXPECT_EQ(complete.substr(0, 3 * TextFile::kBufferSize), fs.Contents("T.HTM"));
  EXPECT_FALSE(fs.Closed("T.HTM"));
}

TEST_F(HtmlRankingListTest, PlaceIndicesAreChecked) {
  reportFile.Create("T.HTM");
  for (int16_t place : {int16_t{0}, int16_t{-1}, int16_t{5001}, int16_t{32767}}) {
    SCOPED_TRACE(place);
    EXPECT_EQ(201, RuntimeErrorOf([this, place] { WriteHtmlRankingRow(place); }));
  }
  t().players[5000] = NewPlayerRecord(t().memory);
  t().players[5000]->nameId = 1;
  t().players[5000]->gamesPlayed = 1;
  AddPlayer({" A", 1, 1, 1, 1});
  EXPECT_EQ(0, RuntimeErrorOf([this] { WriteHtmlRankingRow(5000); }));
}

}  // namespace
