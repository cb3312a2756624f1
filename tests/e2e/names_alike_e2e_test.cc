// Names that are likely one player's, end to end with the real program and
// the base name piped in: the warning at the rarer spelling's line with the
// other's line and games, a name with a space of another kind or an
// invisible character, marks of other scripts that are no diacritics, and
// files that stay silent. The exit code is never changed by a warning.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// A game per entry, titled "Partie k", with the players named as given and
// 30, 20, 10 ... points; with three results each, game k's results stand on
// lines 5k - 2 to 5k.
std::string Games(const std::vector<std::vector<std::string>>& games) {
  std::string text;
  int k = 0;
  for (const std::vector<std::string>& names : games) {
    text += " Partie " + std::to_string(++k) + "\r\n " + std::to_string(names.size()) + "\r\n";
    int points = 30;
    for (const std::string& name : names) {
      text += " " + std::to_string(points) + " " + name + "\r\n";
      points -= 10;
    }
  }
  return text;
}

// The common spelling in three games (first at line 3), and in the fourth
// the rare one (line 18) beside Anna and Bob.
std::string ThreeAndOne(const std::string& common, const std::string& rare) {
  return Games({{common, "Anna", "Bob"},
                {"Anna", common, "Bob"},
                {"Bob", "Anna", common},
                {rare, "Anna", "Bob"}});
}

TEST(NamesAlikeEndToEnd, TheRarerSpellingIsToldAtItsLine) {
  struct Case {
    const char* what;
    std::string file;
    std::string said;  // all of standard error
  };
  const std::string kTail =
      "; beide gelten als verschiedene Spieler \u2013 ist derselbe gemeint, den Namen überall "
      "gleich schreiben.\n";
  const Case kCases[] = {
      {"a letter doubled", ThreeAndOne("Müller", "Mülller"),
       "T.DAT:18: Warnung: Der Name „ Mülller“ (in 1 Partie) unterscheidet sich von „ Müller“ "
       "(Zeile 3, in 3 Partien) nur durch einen doppelt geschriebenen Buchstaben" + kTail},
      {"a double letter written once", ThreeAndOne("Müller", "Müler"),
       "T.DAT:18: Warnung: Der Name „ Müler“ (in 1 Partie) unterscheidet sich von „ Müller“ "
       "(Zeile 3, in 3 Partien) nur durch einen einfach geschriebenen Doppelbuchstaben" + kTail},
      {"two letters swapped", ThreeAndOne("Müller", "Mülelr"),
       "T.DAT:18: Warnung: Der Name „ Mülelr“ (in 1 Partie) unterscheidet sich von „ Müller“ "
       "(Zeile 3, in 3 Partien) nur durch zwei vertauschte benachbarte Buchstaben" + kTail},
      {"a hyphen for a blank", ThreeAndOne("Hans Peter Müller", "Hans-Peter Müller"),
       "T.DAT:18: Warnung: Der Name „ Hans-Peter Müller“ (in 1 Partie) unterscheidet sich von "
       "„ Hans Peter Müller“ (Zeile 3, in 3 Partien) nur durch Bindestriche oder Leerzeichen" +
           kTail},
      {"the surname first", ThreeAndOne("Jürgen Müller", "Müller, Jürgen"),
       "T.DAT:18: Warnung: Der Name „ Müller, Jürgen“ (in 1 Partie) unterscheidet sich von "
       "„ Jürgen Müller“ (Zeile 3, in 3 Partien) nur in der Reihenfolge von Nach- und Vorname" +
           kTail},
      // The rarer spelling first in the file: told at its own line.
      {"the rarer spelling first",
       Games({{"Mülller", "Anna", "Bob"}, {"Müller", "Anna", "Bob"}, {"Anna", "Müller", "Bob"}}),
       "T.DAT:3: Warnung: Der Name „ Mülller“ (in 1 Partie) unterscheidet sich von „ Müller“ "
       "(Zeile 8, in 2 Partien) nur durch einen doppelt geschriebenen Buchstaben" + kTail},
      // The same file in code page 437 (ü is byte 81, shown as such).
      {"code page 437", ThreeAndOne("M\x81ller", "M\x81lller"),
       "T.DAT:18: Warnung: Der Name „ M\\x81lller“ (in 1 Partie) unterscheidet sich von „ M\\x81ller“ "
       "(Zeile 3, in 3 Partien) nur durch einen doppelt geschriebenen Buchstaben" + kTail},
      {"a no-break space", ThreeAndOne("Jürgen Köhler", "Jürgen\u00A0Köhler"),
       "T.DAT:18: Warnung: Der Name „ Jürgen\u00A0Köhler“ sieht aus wie „ Jürgen Köhler“ "
       "(Zeile 3), enthält aber das besondere Leerzeichen U+00A0 und gilt deshalb als anderer "
       "Spieler; Abhilfe: es durch ein gewöhnliches Leerzeichen ersetzen.\n"},
      {"a zero-width space", ThreeAndOne("Jürgen Köhler", "Jürgen\u200BKöhler"),
       "T.DAT:18: Warnung: Der Name „ Jürgen\u200BKöhler“ sieht aus wie „ Jürgen Köhler“ "
       "(Zeile 3), enthält aber das unsichtbare Zeichen U+200B und gilt deshalb als anderer "
       "Spieler; Abhilfe: es löschen.\n"},
      {"a no-break space in code page 437 (byte FF)", ThreeAndOne("J\x81rgen K\x94hler", "J\x81rgen\xFFK\x94hler"),
       "T.DAT:18: Warnung: Der Name „ J\\x81rgen\\xFFK\\x94hler“ sieht aus wie „ J\\x81rgen K\\x94hler“ "
       "(Zeile 3), enthält aber das besondere Leerzeichen U+00A0 und gilt deshalb als anderer "
       "Spieler; Abhilfe: es durch ein gewöhnliches Leerzeichen ersetzen.\n"},
      {"a no-break space in a name of its own", ThreeAndOne("Anna Berg", "Jürgen\u00A0Köhler"),
       "T.DAT:18: Warnung: Der Name „ Jürgen\u00A0Köhler“ enthält das besondere Leerzeichen "
       "U+00A0, das wie ein gewöhnliches aussieht, aber beim Vergleich der Namen als eigenes "
       "Zeichen zählt; Abhilfe: es durch ein gewöhnliches Leerzeichen ersetzen.\n"},
      {"a word joiner in a name of its own", ThreeAndOne("Anna Berg", "Jürgen\u2060 Köhler"),
       "T.DAT:18: Warnung: Der Name „ Jürgen\u2060 Köhler“ enthält das unsichtbare Zeichen "
       "U+2060, das man nicht sieht, aber beim Vergleich der Namen als eigenes Zeichen zählt; "
       "Abhilfe: es löschen.\n"},
      // Different people in other scripts: the marks are vowels and voicing.
      {"Hindi कमल and कोमल", ThreeAndOne("कमल", "कोमल"), ""},
      {"Japanese かとう and がとう", ThreeAndOne("かとう", "がとう"), ""},
      // Digits, whole words, short names, and spellings of as many games.
      {"Tisch 1 and Tisch 2", ThreeAndOne("Tisch 1", "Tisch 2"), ""},
      {"Man City and Man United", ThreeAndOne("Man City", "Man United"), ""},
      {"Minnesota State and Minnesota-Duluth", ThreeAndOne("Minnesota State", "Minnesota-Duluth"), ""},
      {"Otto and Oto", ThreeAndOne("Otto", "Oto"), ""},
      {"as many games",
       Games({{"Müller", "Anna", "Bob"}, {"Mülller", "Anna", "Bob"}}), ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ReportsRun run = RunOnResults(c.file);
    EXPECT_EQ(0, run.outcome.exitCode);
    EXPECT_EQ("", run.outcome.stdoutBytes);
    EXPECT_EQ(c.said, run.outcome.stderrBytes);
    EXPECT_FALSE(run.lst.empty());
  }
}

// The diacritics warning still tells a name typed without its marks, in
// Latin, Greek and Cyrillic, after the change that keeps other scripts'
// marks.
TEST(NamesAlikeEndToEnd, LatinGreekAndCyrillicDiacriticsAreStillTold) {
  const std::string kDiacritics =
      " nur in den diakritischen Zeichen (ü/u, ş/s, é/e) oder der Groß-/Kleinschreibung; beide "
      "gelten als verschiedene Spieler.\n";
  const struct {
    const char* common;
    const char* rare;
  } kPairs[] = {{"Jürgen", "Jurgen"}, {"José", "Jose"}, {"Αντώνης", "Αντωνης"}, {"Йожеф", "Иожеф"}};
  for (const auto& pair : kPairs) {
    SCOPED_TRACE(pair.rare);
    ReportsRun run = RunOnResults(ThreeAndOne(pair.common, pair.rare));
    EXPECT_EQ(0, run.outcome.exitCode);
    EXPECT_EQ("T.DAT:18: Warnung: Der Name „ " + std::string(pair.rare) +
                  "“ unterscheidet sich von „ " + pair.common + "“ (Zeile 3)" + kDiacritics,
              run.outcome.stderrBytes);
  }
}

// A season of real teams, in games of four, each team in many games and
// some in more than others: nothing is said. The examples too.
TEST(NamesAlikeEndToEnd, RealSeasonsAndTheExamplesStaySilent) {
  const std::vector<std::string> kTeams = {
      "Minnesota State", "Minnesota-Duluth", "Minnesota", "St. Cloud State", "North Dakota",
      "Denver", "Colorado College", "Miami", "Western Michigan", "Omaha", "Michigan",
      "Michigan State", "Man City", "Man United", "Sheffield United", "Sheffield Wed",
      "Bayern München", "Bayern München II", "Hertha BSC", "Hertha BSC II"};
  std::vector<std::vector<std::string>> games;
  const std::size_t n = kTeams.size();
  for (std::size_t g = 0; g < 3 * n; ++g) {
    std::size_t third = (g * 7 + 3) % n;
    while (third == g % n || third == (g + 1) % n) third = (third + 1) % n;
    games.push_back({kTeams[g % n], kTeams[(g + 1) % n], kTeams[third]});
  }
  ReportsRun season = RunOnResults(Games(games));
  EXPECT_EQ(0, season.outcome.exitCode);
  EXPECT_EQ("", season.outcome.stderrBytes);
  for (const char* example : {"BEISPIEL", "SAISON", "VEREIN"}) {
    SCOPED_TRACE(example);
    ReportsRun run = RunOnResults(ReadExample(std::string(example) + ".DAT"));
    EXPECT_EQ(0, run.outcome.exitCode);
    EXPECT_EQ("", run.outcome.stderrBytes);
    EXPECT_EQ(ReadExample(std::string(example) + ".LST"), run.lst);
  }
}

}  // namespace
