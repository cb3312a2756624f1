// The names that differ only in letter case, blanks, the spelling of
// umlauts or their diacritics, in UTF-8 files and in code page 437 ones:
// each pair is told once, by the warning that says it best.
#include "explain/names_alike_by_key.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "support/results_file_test.h"

namespace {

class NamesAlikeByKeyTest : public ResultsFileTest {};

// A game of the names in this order, 1 point less for each.
std::string GameOf(std::initializer_list<const char*> names) {
  std::string text = " P\r\n " + std::to_string(names.size()) + "\r\n";
  int points = static_cast<int>(names.size());
  for (const char* name : names) text += " " + std::to_string(points--) + " " + name + "\r\n";
  return text;
}

const std::string kCase = " nur in Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren; beide "
                          "gelten als verschiedene Spieler.\n";
const std::string kUmlauts = " nur in der Schreibweise der Umlaute oder des ß (ä/ae, ö/oe, "
                             "ü/ue, ß/ss); beide gelten als verschiedene Spieler.\n";
const std::string kMarks = " nur in den diakritischen Zeichen (ü/u, ş/s, é/e) oder der "
                           "Groß-/Kleinschreibung; beide gelten als verschiedene Spieler.\n";

TEST_F(NamesAlikeByKeyTest, EachPairIsToldByTheWarningThatSaysItBest) {
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  const Case kCases[] = {
      {"case and blanks", GameOf({"Anna Meier", "anna  meier"}),
       "T.DAT:4: Warnung: Der Name „ anna  meier“ unterscheidet sich von „ Anna Meier“ (Zeile 3)" +
           kCase},
      {"a blank left out", GameOf({"AnnaMeier", "Anna\tMeier"}),
       "T.DAT:4: Warnung: Der Name „ Anna\\x09Meier“ unterscheidet sich von „ AnnaMeier“ "
       "(Zeile 3)" + kCase},
      // Each later name against the first of its key.
      {"three names of one key", GameOf({"Anna", "ANNA", "anna"}),
       "T.DAT:4: Warnung: Der Name „ ANNA“ unterscheidet sich von „ Anna“ (Zeile 3)" + kCase +
           "T.DAT:5: Warnung: Der Name „ anna“ unterscheidet sich von „ Anna“ (Zeile 3)" + kCase},
      {"a later name told at its first line", GameOf({"Anna", "Bert"}) + GameOf({"Carl", "BERT"}),
       "T.DAT:8: Warnung: Der Name „ BERT“ unterscheidet sich von „ Bert“ (Zeile 4)" + kCase},
      {"Unicode case folding", GameOf({"\xC5\x9E" "ahin", "\xC5\x9F" "ahin"}),
       "T.DAT:4: Warnung: Der Name „ şahin“ unterscheidet sich von „ Şahin“ (Zeile 3)" + kCase},
      {"an umlaut spelled out in UTF-8", GameOf({"M\xC3\xBCller", "Mueller"}),
       "T.DAT:4: Warnung: Der Name „ Mueller“ unterscheidet sich von „ Müller“ (Zeile 3)" +
           kUmlauts},
      // Case folding makes ß ss as well: told once, as an umlaut's spelling.
      {"ß spelled out in UTF-8", GameOf({"Gro\xC3\x9F", "Gross"}),
       "T.DAT:4: Warnung: Der Name „ Gross“ unterscheidet sich von „ Groß“ (Zeile 3)" +
           kUmlauts},
      {"a diacritic", GameOf({"Jos\xC3\xA9", "Jose"}),
       "T.DAT:4: Warnung: Der Name „ Jose“ unterscheidet sich von „ José“ (Zeile 3)" + kMarks},
      // Told for their case, not again for their marks.
      {"umlauts in upper and lower case", GameOf({"M\xC3\x9CLLER", "m\xC3\xBCller"}),
       "T.DAT:4: Warnung: Der Name „ müller“ unterscheidet sich von „ MÜLLER“ (Zeile 3)" + kCase},
      {"an umlaut without its dots and spelled out", GameOf({"M\xC3\xBCller", "Muller", "Mueller"}),
       "T.DAT:4: Warnung: Der Name „ Muller“ unterscheidet sich von „ Müller“ (Zeile 3)" + kMarks +
           "T.DAT:5: Warnung: Der Name „ Mueller“ unterscheidet sich von „ Müller“ (Zeile 3)" +
           kUmlauts},
      {"code page 437: an umlaut spelled out", GameOf({"M\x81ller", "Mueller"}),
       "T.DAT:4: Warnung: Der Name „ Mueller“ unterscheidet sich von „ M\\x81ller“ (Zeile 3)" +
           kUmlauts},
      {"code page 437: umlauts in upper and lower case", GameOf({"M\x9ALLER", "m\x81ller"}),
       "T.DAT:4: Warnung: Der Name „ m\\x81ller“ unterscheidet sich von „ M\\x9ALLER“ (Zeile 3)" +
           kCase},
      {"code page 437: a diacritic", GameOf({"Jos\x82", "Jose"}),
       "T.DAT:4: Warnung: Der Name „ Jose“ unterscheidet sich von „ Jos\\x82“ (Zeile 3)" + kMarks},
      {"different letters", GameOf({"Anna", "Anne", "Jos\xC3\xA9", "Josef"}), ""},
      {"one name", GameOf({"Anna"}), ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Read(c.text).has_value());
    EXPECT_EQ(c.said, Said([&](const ResultsFile& f) { WarnAboutNamesAlikeByKey(f); }));
  }
}

}  // namespace
