// What a game's count line shows, on files read by the reader: which text
// after a number reads as a name, the cause in a count line (a lost blank,
// a missing title, a missing count) and what is no cause, a note read as a
// title, empty lines after the last game, the warnings after a complete
// run, and what a line without its blank was read as.
#include "explain/count_line_hints.h"

#include <string>

#include <gtest/gtest.h>

#include "data/results_reader.h"
#include "explain/game_line_hints.h"
#include "explain/what_was_read.h"
#include "support/results_file_test.h"

namespace {

class CountLineHintsTest : public ResultsFileTest {};

const std::string kGame = " Partie 1\r\n 3\r\n 30 Anna\r\n 20 Bert\r\n 10 Carl\r\n";  // lines 1 to 5

TEST_F(CountLineHintsTest, ANameIsAKnownPlayerOrWordsWithCapitals) {
  struct Case {
    const char* text;  // after the number
    bool utf8;         // read from a UTF-8 file, else code page 437
    bool name;
  };
  const Case kCases[] = {
      {" Jürgen Müller", true, true},
      {" Müller, Jürgen", true, true},
      {" Anna", true, true},       // a player of the file
      {" Anna", false, true},
      {" Dora", true, false},      // one word, no player
      {" Spieler", true, false},
      {" Spieler am Tisch", true, false},
      {"\tÖzil Ünal", true, true},
      {" \x99zil \x9Anal", false, true},  // Ö and Ü in code page 437
      {" \x94zil \x81nal", false, false},  // ö and ü
      {"Jürgen Müller", true, false},  // no blank before it
      {"   ", true, false},
      {"", true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // "ä" makes the file UTF-8; a byte 0xE4 alone keeps it code page 437.
    ASSERT_FALSE(Read(kGame + (c.utf8 ? "* ä\r\n" : "* \xE4\r\n")));
    EXPECT_EQ(c.name, ReadsAsName(File(), c.text));
  }
}

TEST_F(CountLineHintsTest, TheCauseInACountLineIsTheLineToChange) {
  struct Case {
    const char* what;
    std::string text;
    int game;
    const char* change;  // ChangeLine of the cause; "" for no cause
  };
  const Case kCases[] = {
      {"a count whose digit is the filler", " Partie 1\r\n2\r\n 3 A\r\n 20 B\r\n 10 C\r\n", 1,
       " Zu ändern ist wahrscheinlich Zeile 2: ihr fehlt das Leerzeichen am Anfang."},
      {"a count of two digits, the first the filler", " Partie 1\r\n13\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 1,
       " Zu ändern ist wahrscheinlich Zeile 2: ihr fehlt das Leerzeichen am Anfang."},
      {"a result line where the count belongs", kGame + " Partie 2\r\n 2 Anna\r\n 20 Bert\r\n 10 Carl\r\n",
       2, " Zu ändern ist wahrscheinlich Zeile 7: die Anzahl fehlt."},
      {"a title line missing", kGame + " 3\r\n 2 Anna\r\n 20 Bert\r\n 10 Carl\r\n", 2,
       " Zu ändern ist wahrscheinlich Zeile 6: die Titelzeile fehlt."},
      // A title that is a number of more than 100 is no lost count.
      {"a year as the title and the count missing",
       kGame + " 2024\r\n 2 Anna\r\n 20 Bert\r\n 10 Carl\r\n", 2,
       " Zu ändern ist wahrscheinlich Zeile 7: die Anzahl fehlt."},
      {"a count alone", kGame, 1, ""},
      {"a count and a word", " Partie 1\r\n 3 Spieler\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 1, ""},
      // The title 3 with its count and one word: the lines after the count
      // line are more than three, so no title is missing.
      {"a number as the title, a count and a word",
       " 3\r\n 3 Spieler\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 1, ""},
      {"a count line whose filler is a letter", " Partie 1\r\nx3\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 1, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Read(c.text));
    const Cause cause = CauseInCountLine(File(), c.game);
    EXPECT_EQ(c.change, ChangeLine(File(), cause));
    EXPECT_EQ(std::string(c.change).empty(), cause.text.empty());
  }
}

TEST_F(CountLineHintsTest, ACompleteRunIsWarnedOfEveryCountLineThatHoldsMore) {
  ASSERT_FALSE(Read(kGame +                                                  // 1 to 5
                    " Partie 2\r\n 2 Anna\r\n 20 Bert\r\n 10 Carl\r\n" +     // 6 to 9
                    " 3\r\n 2 Anna\r\n 20 Bert\r\n 10 Carl\r\n" +            // 10 to 13
                    " Partie 4\r\n 3 Spieler an Tisch 2\r\n 1 A\r\n 2 B\r\n 3 C\r\n" +  // 14
                    " Partie 5\r\n 2 \t\r\n 1 A\r\n 2 B\r\n"));
  EXPECT_EQ("T.DAT:7: Warnung: Die Anzahl fehlt: nach der Titelzeile (Zeile 6) steht gleich die "
            "Ergebniszeile von „Anna“, deren Punkte 2 als Anzahl gelesen werden, so dass ihr "
            "Ergebnis verloren geht; die Anzahl gehört in eine eigene Zeile vor diese.\n"
            "T.DAT:10: Warnung: Der Partie fehlt die Titelzeile: diese Zeile mit ihrer Anzahl wurde "
            "als Titel gelesen und die Ergebniszeile danach (Zeile 11) als Anzahl 2, so dass das "
            "Ergebnis von „Anna“ verloren geht; vor diese Zeile gehört eine Titelzeile.\n"
            "T.DAT:15: Warnung: Hinter der Anzahl 3 steht noch „Spieler an Tisch 2“; das wird "
            "überlesen.\n",
            Said(WarnAboutCountLines));
}

TEST_F(CountLineHintsTest, ANoteReadAsATitleIsToldAtItsLine) {
  // A note flush left after a game, before the next game's title.
  ASSERT_TRUE(Read(kGame + "Pause\r\n Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n"));
  const Cause note = NoteReadAsTitle(File(), 2, t().input.TokenStart());  // "Partie", line 7
  EXPECT_EQ(" Zu ändern ist wahrscheinlich Zeile 6: sie wurde als Titel einer Partie gelesen.",
            ChangeLine(File(), note));
  EXPECT_EQ("Diese Zeile wurde als Titel der Partie 2 gelesen und Zeile 7 als ihre Anzahl: ist sie "
            "eine Bemerkung, braucht sie ein „*“ am Anfang; ist der Titel zweizeilig, gehört er "
            "in eine Zeile.",
            note.text);
  // The first game's title with its blank is a title; no note without a
  // count after the line.
  ASSERT_TRUE(Read(" Partie 1\r\n am Abend\r\n 2\r\n 30 A\r\n 20 B\r\n"));
  EXPECT_EQ("", NoteReadAsTitle(File(), 1, t().input.TokenStart()).text);
  ASSERT_TRUE(Read(kGame + "Pause\r\n Partie 2\r\n 1 A\r\n 2 B\r\n"));
  EXPECT_EQ("", NoteReadAsTitle(File(), 2, t().input.TokenStart()).text);
}

TEST_F(CountLineHintsTest, EmptyLinesAfterTheLastGameAreOneSentence) {
  struct Case {
    const char* what;
    std::string text;
    bool empty;
    const char* said;
  };
  const Case kCases[] = {
      {"an empty line", kGame + "\r\n", true,
       "Nach der letzten Partie steht noch eine leere Zeile; sie beginnt eine weitere Partie "
       "ohne Ergebnisse und ist zu löschen."},
      {"a line of one blank", kGame + " \r\n", true,
       "Nach der letzten Partie steht noch eine leere Zeile; sie beginnt eine weitere Partie "
       "ohne Ergebnisse und ist zu löschen."},
      {"three lines of blanks and tabs", kGame + "\r\n \t\r\n  \r\n", true,
       "Nach der letzten Partie stehen ab hier noch 3 leere Zeilen; sie beginnen eine weitere "
       "Partie ohne Ergebnisse und sind zu löschen."},
      {"a result line after the last game", kGame + " 10 C\r\n", false, ""},
      {"an empty line as the only game", "\r\n", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Read(c.text);
    EXPECT_EQ(c.empty, EndsInEmptyLines(File(), t().gameCount));
    if (c.empty) {
      EXPECT_EQ(c.said, EmptyLinesAtEnd(File(), t().gameCount));
    }
  }
}

TEST_F(CountLineHintsTest, ALineWithoutItsBlankSaysWhatWasRead) {
  ASSERT_FALSE(Read("Partie 1\r\n"         // 1: the title "artie 1"
                    "13\r\n"               // 2: the count 3
                    "180 Jürgen Müller\r\n"  // 3: 80 points
                    " 20 Anna\r\n"
                    "5\r\n"                // 5: the points of line 6
                    " 10 Bert\r\n"
                    " Partie 2\r\n"
                    "3\r\n"                // 8: the count 30 of line 9
                    " 30 A\r\n 20 B\r\n"));
  const ReaderTrace& trace = t().trace;
  std::string read;
  for (const ReaderTrace::OddFiller& odd : trace.oddFillers) read += ReadInsteadOf(File(), odd) + "\n";
  EXPECT_EQ("; gelesen: der Titel „artie 1“\n"
            "; gelesen: die Anzahl 3\n"
            "; gelesen: 80 Punkte für „Jürgen Müller“\n"
            "; gelesen: 10 Punkte für „Bert“ aus Zeile 6\n"
            "; gelesen: die Anzahl 30 aus Zeile 9\n",
            read);
}

TEST(ThousandsGroups, AreTheGroupsOfThreeDigitsThatBeginTheName) {
  struct Case {
    const char* name;
    const char* groups;
  };
  const Case kCases[] = {
      {" 250 Jürgen", "250"},  {" 250 000 Anna", "250 000"}, {" 250 000", "250 000"},
      {" 250", "250"},         {" 2500 Anna", ""},           {" 25 Anna", ""},
      {" 250 00 Anna", "250"}, {" 250 0000", "250"},         {" Anna 250", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.groups, ThousandsGroups(c.name)) << c.name;
}

}  // namespace
