// Which spellings are likely one player, and which characters look like a
// blank or like nothing: a table of pairs that must and must not be told,
// real seasons' team and player names that must all stay apart, and the
// characters that a name may hold unseen.
#include "explain/names_alike.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using D = SpellingDifference;

std::string DifferenceName(D difference) {
  switch (difference) {
    case D::kHyphenOrBlank: return "hyphen or blank";
    case D::kNameOrder: return "name order";
    case D::kDoubledLetter: return "doubled letter";
    case D::kSingleLetter: return "single letter";
    case D::kSwappedLetters: return "swapped letters";
  }
  return "?";
}

TEST(FindSpellingsAlike, PairsThatMustAndMustNotBeTold) {
  struct Case {
    const char* a;
    int gamesA;
    const char* b;
    int gamesB;
    std::optional<D> told;  // told at the name of fewer games
  };
  const Case kCases[] = {
      {"Hans-Peter M\u00FCller", 1, "Hans Peter M\u00FCller", 3, D::kHyphenOrBlank},
      {" HansPeter M\u00FCller", 1, " Hans-Peter M\u00FCller", 2, D::kHyphenOrBlank},
      {"Minnesota Duluth", 1, "Minnesota-Duluth", 30, D::kHyphenOrBlank},
      {"M\u00FCller, J\u00FCrgen", 1, "J\u00FCrgen M\u00FCller", 3, D::kNameOrder},
      {"M\u00FCller,Hans-Peter", 2, " Hans Peter M\u00FCller", 5, D::kNameOrder},
      {"M\u00FClller", 1, "M\u00FCller", 3, D::kDoubledLetter},
      {"M\u00FCler", 1, "M\u00FCller", 3, D::kSingleLetter},
      {"M\u00FClelr", 1, "M\u00FCller", 3, D::kSwappedLetters},
      {"M\u00DCLLER", 1, "M\u00FCler", 3, D::kDoubledLetter},  // and in capitals
      {"Matthias Sammer", 9, "Mathias Sammer", 1, D::kSingleLetter},
      {"Phillipp Lahm", 1, "Philipp Lahm", 12, D::kDoubledLetter},
      {"J\u00FCrgen Klinsmnan", 1, "J\u00FCrgen Klinsmann", 4, D::kSwappedLetters},
      {"\u041F\u0443\u0448\u043A\u043D\u0438", 1, "\u041F\u0443\u0448\u043A\u0438\u043D", 2,
       D::kSwappedLetters},  // Пушкни, Пушкин
      {"\u0395\u03BB\u03BB\u03B7\u03BD\u03B1\u03C2", 4, "\u0395\u03BB\u03B7\u03BD\u03B1\u03C2", 1,
       D::kSingleLetter},  // Ελληνας, Εληνας
      // Case folded letter by letter: capital and final sigma are σ, ß is ss.
      {"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u0391\u03A3", 1,
       "\u039F\u03B4\u03C5\u03C3\u03B5\u03B1\u03C2", 3, D::kDoubledLetter},  // ΟΔΥΣΣΕΑΣ, Οδυσεας
      {"Strasse", 1, "Stra\u00DFe", 3, std::nullopt},  // the umlaut warning's
      {"Strase", 1, "Stra\u00DFe", 3, D::kSingleLetter},
      {"J\u00FCrgen M\u00FClller \u2764\uFE0F", 1, "J\u00FCrgen M\u00FCller \u2764\uFE0F", 3,
       D::kDoubledLetter},  // clusters of several characters
      // The same number of games: neither is the rarer.
      {"M\u00FClller", 2, "M\u00FCller", 2, std::nullopt},
      // Case and blanks alone are another warning's.
      {"m\u00FCller", 1, "M\u00FCller", 3, std::nullopt},
      {"Hans Peter", 1, "HansPeter", 3, std::nullopt},
      // A digit is never a letter doubled or swapped.
      {"Tisch 1", 1, "Tisch 2", 3, std::nullopt},
      {"Tisch 11", 1, "Tisch 1", 3, std::nullopt},
      {"Tisch 12", 1, "Tisch 21", 3, std::nullopt},
      // A whole word differs.
      {"Minnesota State", 1, "Minnesota-Duluth", 3, std::nullopt},
      {"Man City", 1, "Man United", 3, std::nullopt},
      {"Team A", 1, "Team AA", 3, std::nullopt},
      {"Hertha BSC II", 1, "Hertha BSC III", 3, std::nullopt},
      {"Team AB", 1, "Team BA", 3, std::nullopt},
      {"Serena Williams", 1, "Venus Williams", 3, std::nullopt},
      // Fewer than 4 letters.
      {"Ana", 1, "Anna", 3, std::nullopt},
      {"Otto", 1, "Oto", 3, std::nullopt},
      // Other changes than the four.
      {"M\u00FCller", 1, "M\u00FChler", 3, std::nullopt},
      {"M\u00FCller", 1, "M\u00FCllers", 3, std::nullopt},
      {"M\u00FCller", 1, "Mueller", 3, std::nullopt},
      {"M\u00FClller", 1, "M\u00FCler", 3, std::nullopt},  // two letters apart
      {"M\u00FCller, J\u00FCrgen, Dr.", 1, "Dr. J\u00FCrgen M\u00FCller", 3, std::nullopt},
      // Marks that are vowels and voicing are letters of their own.
      {"\u0915\u092E\u0932", 1, "\u0915\u094B\u092E\u0932", 3, std::nullopt},  // कमल, कोमल
      {"\u304B\u3068\u3046\u3055\u3093", 1, "\u304C\u3068\u3046\u3055\u3093", 3, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const std::vector<SpellingsAlike> found = FindSpellingsAlike({c.a, c.b}, {c.gamesA, c.gamesB});
    if (!c.told) {
      EXPECT_TRUE(found.empty()) << DifferenceName(found.front().difference);
      continue;
    }
    ASSERT_EQ(1u, found.size());
    const std::size_t rarer = c.gamesA < c.gamesB ? 0 : 1;
    EXPECT_EQ(rarer, found[0].rarer);
    EXPECT_EQ(1 - rarer, found[0].other);
    EXPECT_EQ(DifferenceName(*c.told), DifferenceName(found[0].difference));
  }
}

// Three spellings of one name: each rarer one is told once, against the
// spelling of most games, and a spelling that differs from that one in case
// alone is left to the case warning.
TEST(FindSpellingsAlike, EachRarerSpellingOnceAgainstTheCommonest) {
  const std::vector<std::string> names = {"", "J\u00FCrgen M\u00FCller", "J\u00FCrgen M\u00FClller",
                                          "M\u00FCller, J\u00FCrgen", "j\u00FCrgen m\u00FCller",
                                          "J\u00FCrgen M\u00FCler"};
  const std::vector<int> games = {0, 6, 1, 2, 1, 1};
  const std::vector<SpellingsAlike> found = FindSpellingsAlike(names, games);
  ASSERT_EQ(3u, found.size());
  EXPECT_EQ(2u, found[0].rarer);
  EXPECT_EQ(3u, found[1].rarer);
  EXPECT_EQ(5u, found[2].rarer);
  for (const SpellingsAlike& pair : found) EXPECT_EQ(1u, pair.other);
  EXPECT_EQ("doubled letter", DifferenceName(found[0].difference));
  EXPECT_EQ("name order", DifferenceName(found[1].difference));
  EXPECT_EQ("single letter", DifferenceName(found[2].difference));
}

// A character of more than 127 bytes (a letter under 69 accents) is one
// letter, in the name whose letters are changed as in the name found.
TEST(FindSpellingsAlike, ALetterUnderManyMarksIsOneLetter) {
  std::string marks;
  for (int i = 0; i < 69; ++i) marks += "\u0301";
  const std::string doubled = "M\u00FClller Jo" + marks + "sef";
  const std::string single = "M\u00FCller Jo" + marks + "sef";
  const std::string swapped = "M\u00FCller Josef" + marks;
  for (const auto& [a, b, told] :
       {std::tuple{doubled, single, "doubled letter"}, std::tuple{single, doubled, "single letter"},
        std::tuple{"M\u00FCller Jso" + marks + "ef", single, "swapped letters"}}) {
    const std::vector<SpellingsAlike> found = FindSpellingsAlike({a, b}, {1, 3});
    ASSERT_EQ(1u, found.size()) << told;
    EXPECT_EQ(0u, found[0].rarer);
    EXPECT_EQ(told, DifferenceName(found[0].difference));
  }
  // The accents stay on their letter: moving them is no swap of letters.
  EXPECT_TRUE(FindSpellingsAlike({swapped, single}, {1, 3}).empty());
}

// Real seasons: every team, and players who are brothers, sisters or
// namesakes, are different players; no pair among them is told, whatever
// the number of games.
TEST(FindSpellingsAlike, RealTeamsAndPlayersStayApart) {
  const std::vector<std::string> seasons[] = {
      // College ice hockey
      {"Minnesota State", "Minnesota-Duluth", "Minnesota", "St. Cloud State", "North Dakota",
       "Denver", "Colorado College", "Miami", "Western Michigan", "Omaha", "Michigan",
       "Michigan State", "Michigan Tech", "Ohio State", "Penn State", "Wisconsin", "Notre Dame",
       "Bemidji State", "Ferris State", "Lake Superior State", "Northern Michigan",
       "Bowling Green", "Alaska", "Alaska Anchorage", "Boston College", "Boston University"},
      // English Premier League, as the tables abbreviate it
      {"Arsenal", "Aston Villa", "Bournemouth", "Brentford", "Brighton", "Burnley", "Chelsea",
       "Crystal Palace", "Everton", "Fulham", "Liverpool", "Luton", "Man City", "Man United",
       "Newcastle", "Nott'm Forest", "Sheffield United", "Sheffield Wed", "Tottenham", "West Ham",
       "West Brom", "Wolves"},
      // Bundesliga, first and second teams
      {"Bayern M\u00FCnchen", "Bayern M\u00FCnchen II", "Bayer Leverkusen", "Borussia Dortmund",
       "Borussia Dortmund II", "Borussia M\u00F6nchengladbach", "RB Leipzig", "VfB Stuttgart",
       "VfB Stuttgart II", "Eintracht Frankfurt", "SC Freiburg", "SC Freiburg II", "1. FC K\u00F6ln",
       "1. FC Union Berlin", "1. FSV Mainz 05", "1. FC Heidenheim", "TSG Hoffenheim",
       "VfL Wolfsburg", "VfL Bochum", "Werder Bremen", "FC Augsburg", "SV Darmstadt 98",
       "Hertha BSC", "Hertha BSC II", "TSV 1860 M\u00FCnchen", "SpVgg Unterhaching"},
      // Basketball
      {"Los Angeles Lakers", "Los Angeles Clippers", "New York Knicks", "Brooklyn Nets",
       "Boston Celtics", "Miami Heat", "Orlando Magic", "Utah Jazz", "Denver Nuggets",
       "Phoenix Suns", "Portland Trail Blazers", "Golden State Warriors", "Sacramento Kings"},
      // Players
      {"Serena Williams", "Venus Williams", "Michael Laudrup", "Brian Laudrup", "Gary Neville",
       "Phil Neville", "Karol\u00EDna Pl\u00ED\u0161kov\u00E1", "Krist\u00FDna Pl\u00ED\u0161kov\u00E1",
       "Frank de Boer", "Ronald de Boer", "Lothar Matth\u00E4us", "Thomas M\u00FCller",
       "Gerd M\u00FCller", "Dieter M\u00FCller", "Magnus Carlsen", "Anish Giri", "Hikaru Nakamura",
       "Anna Muzychuk", "Mariya Muzychuk", "Judit Polg\u00E1r", "Zsuzsa Polg\u00E1r",
       "Sofia Polg\u00E1r", "Ding Liren", "Wei Yi", "Wang Hao", "Wang Yue"},
  };
  for (const std::vector<std::string>& names : seasons) {
    std::vector<int> games;
    for (std::size_t i = 0; i < names.size(); ++i) games.push_back(static_cast<int>(i % 7) + 1);
    const std::vector<SpellingsAlike> found = FindSpellingsAlike(names, games);
    for (const SpellingsAlike& pair : found) {
      ADD_FAILURE() << names[pair.rarer] << " / " << names[pair.other] << ": "
                    << DifferenceName(pair.difference);
    }
  }
}

TEST(FirstInvisibleCharacter, SpacesOfOtherKindsAndInvisibleCharacters) {
  struct Case {
    const char* name;
    char32_t found;
    bool space;
  };
  const Case kCases[] = {
      {"J\u00FCrgen\u00A0K\u00F6hler", 0xA0, true},   // no-break space
      {"J\u00FCrgen\u2009K\u00F6hler", 0x2009, true},  // thin space
      {"J\u00FCrgen\u202FK\u00F6hler", 0x202F, true},  // narrow no-break space
      {"\u5C71\u7530\u3000\u592A\u90CE", 0x3000, true},  // the wide space of East Asian text
      {"J\u00FCrgen\u2028K\u00F6hler", 0x2028, true},  // line separator
      {"J\u00FCrgen \u200BK\u00F6hler", 0x200B, false},  // zero-width space
      {"J\u00FCrgen\u2060K\u00F6hler", 0x2060, false},   // word joiner
      {"\uFEFFJ\u00FCrgen K\u00F6hler", 0xFEFF, false},  // a byte-order mark inside the text
      {"J\u00FCr\u00ADgen", 0xAD, false},                // soft hyphen
      {"J\u00FCrgen K\u00F6hler", 0, false},
      {" J\u00FCrgen\tK\u00F6hler ", 0, false},
      // Part of their text: joiners in Indic, Persian and emoji, the tags of
      // a flag, the marks that set a direction.
      {"\u0915\u094D\u200D\u0937", 0, false},
      {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0645", 0, false},
      {"\U0001F468\u200D\U0001F469", 0, false},
      {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", 0, false},
      {"\u200FAnna", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const char32_t found = FirstInvisibleCharacter(c.name);
    EXPECT_EQ(static_cast<unsigned>(c.found), static_cast<unsigned>(found));
    if (found != 0) {
      EXPECT_EQ(c.space, IsSpaceLike(found));
    }
  }
}

}  // namespace
