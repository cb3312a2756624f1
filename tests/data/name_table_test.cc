// The name table: exact byte comparison, the 50-character cut, numbering in
// order of registration, and the limits of the index and the pool.
#include "data/name_table.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/text_file.h"
#include "data/tables.h"
#include "support/tournament_builder.h"
#include "support/runtime_error_of.h"

namespace {

class NameTableTest : public TournamentTest {
 protected:

  // Registers the name and returns its number, which AddName gives too.
  int16_t Add(std::string_view name) {
    const int16_t added = t().names.AddName(name);
    const int16_t found = t().names.FindName(name);
    EXPECT_EQ(found, added);
    return found;
  }
};

TEST_F(NameTableTest, EmptyTableFindsNothing) {
  EXPECT_EQ(0, t().names.FindName(""));
  EXPECT_EQ(0, t().names.FindName("A"));
  EXPECT_EQ(0, t().names.Count());
  EXPECT_EQ(0, t().names.poolFill());
}

TEST_F(NameTableTest, NamesAreExactByteStrings) {
  const std::string kNames[] = {
      "Anna", "anna", "ANNA", " Anna", "  Anna", "Anna ", "An na", "Anna\t",
      "", " ", std::string("An\0na", 5), "\x84\x81", "\xff",
  };
  int expected = 0;
  for (const std::string& name : kNames) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(++expected, Add(name));
    EXPECT_EQ(name, t().names.GetName(expected));
  }
  EXPECT_EQ(expected, t().names.Count());
  // Each still finds its own number.
  for (int i = 0; i < expected; ++i) EXPECT_EQ(i + 1, t().names.FindName(kNames[i]));
  EXPECT_EQ(0, t().names.FindName("Anna  "));
  EXPECT_EQ(0, t().names.FindName("Ann"));
}

TEST_F(NameTableTest, RegisteringAgainChangesNothing) {
  ASSERT_EQ(1, Add(" A"));
  ASSERT_EQ(2, Add(" B"));
  PlayerRecord* first = t().players[1];
  int poolFill = t().names.poolFill();
  EXPECT_EQ(1, Add(" A"));
  EXPECT_EQ(2, t().names.Count());
  EXPECT_EQ(poolFill, t().names.poolFill());
  EXPECT_EQ(first, t().players[1]);
  EXPECT_EQ(nullptr, t().players[3]);
}

// The numbers raise the table's count; the player records are the tournament's.
TEST_F(NameTableTest, NewNamesTakeTheNextNumbersAndNoRecord) {
  ASSERT_EQ(1, Add("A"));
  ASSERT_EQ(2, Add("BC"));
  EXPECT_EQ(2, t().names.Count());
  EXPECT_EQ(nullptr, t().players[1]);
  EXPECT_EQ(nullptr, t().players[2]);
  // Names lie back to back from position 1.
  EXPECT_EQ(3, t().names.poolFill());
}

TEST_F(NameTableTest, EmptyNamesAreOnePlayerAndTakeNoPosition) {
  ASSERT_EQ(1, Add("A"));
  ASSERT_EQ(2, Add(""));
  EXPECT_EQ(2, Add(""));
  EXPECT_EQ(2, t().names.Count());
  EXPECT_EQ(1, t().names.poolFill());
  EXPECT_EQ("", t().names.GetName(2));
  EXPECT_TRUE(t().names.NameEquals("", 2));
  EXPECT_FALSE(t().names.NameEquals("", 1));
}

TEST_F(NameTableTest, NamesAreCutToFiftyCharacters) {
  const std::string fifty(50, 'x');
  ASSERT_EQ(1, Add(fifty + "tail"));
  EXPECT_EQ(fifty, t().names.GetName(1));
  EXPECT_EQ(50, t().names.poolFill());
  // Whatever follows the 50th character does not count.
  EXPECT_EQ(1, t().names.FindName(fifty));
  EXPECT_EQ(1, t().names.FindName(fifty + "other tail"));
  EXPECT_TRUE(t().names.NameEquals(fifty + "!", 1));
  EXPECT_EQ(1, Add(fifty + "more"));
  EXPECT_EQ(1, t().names.Count());
  // 49 characters are another name.
  EXPECT_EQ(2, Add(std::string(49, 'x')));
}

// In a UTF-8 run a character of two to four bytes is one: fifty of them are
// kept whole, the pool counts them as fifty, and the bytes still compare
// exactly ("ł" is not "l").
TEST_F(NameTableTest, Utf8NamesAreCutAndCountedByCharacter) {
  t().SetEncoding(TextEncoding::kUtf8);
  std::string fifty;
  for (int i = 0; i < 25; ++i) fifty += "\xc5\x82\xf0\x9f\x8e\xb2";  // ł, 🎲
  ASSERT_EQ(1, Add(fifty + "\xe7\x8e\x8b"));
  EXPECT_EQ(fifty, t().names.GetName(1));
  EXPECT_EQ(50, t().names.poolFill());
  EXPECT_EQ(1, t().names.FindName(fifty + "x"));
  EXPECT_EQ(2, Add(" \xc5\x82ukasz"));
  EXPECT_EQ(0, t().names.FindName(" lukasz"));
  EXPECT_EQ(57, t().names.poolFill());
  t().SetEncoding(TextEncoding::kAsRead);
}

TEST_F(NameTableTest, NumbersOutsideTheIndexAre201) {
  Add("A");
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.GetName(0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.GetName(5001); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.NameEquals("A", 0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.NameEquals("A", 5001); }));
}

TEST_F(NameTableTest, FiveThousandNamesAndNoMore) {
  for (int i = 1; i <= kMaxPlayers; ++i) {
    ASSERT_EQ(i, Add("N" + std::to_string(i)));
  }
  // The hash index gives the numbers a scan in number order would.
  for (int i = 1; i <= kMaxPlayers; ++i) {
    ASSERT_EQ(i, t().names.FindName(t().names.GetName(i)));
  }
  EXPECT_EQ(0, t().names.FindName("N5001"));
  // Known names still register without change.
  EXPECT_EQ(4711, Add("N4711"));
  EXPECT_EQ(kMaxPlayers, t().names.Count());
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.AddName("N5001"); }));
}

class FullPoolTest : public NameTableTest {
 protected:
  // 1200 names of 50 characters fill the pool exactly.
  void SetUp() override {
    NameTableTest::SetUp();
    for (int i = 1; i <= 1200; ++i) {
      std::string name = std::to_string(i);
      t().names.AddName(name + std::string(50 - name.size(), '.'));
    }
    ASSERT_EQ(kNamePoolSize, t().names.poolFill());
  }
};

TEST_F(FullPoolTest, KnownNamesAndTheEmptyNameStillFit) {
  EXPECT_EQ(7, t().names.FindName("7" + std::string(49, '.')));
  EXPECT_EQ(1201, Add(""));
  EXPECT_EQ(kNamePoolSize, t().names.poolFill());
  EXPECT_EQ("", t().names.GetName(1201));
  EXPECT_EQ(1200, Add("1200" + std::string(46, '.')));
}

TEST_F(FullPoolTest, ANewNameWithCharactersIs201) {
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.AddName("Z"); }));
}

TEST_F(NameTableTest, ANameThatOverrunsThePoolIs201) {
  // 1199 names of 50 characters and one of 40 leave 10 positions.
  const auto fillAllButTen = [&] {
    Fresh();
    for (int i = 1; i <= 1199; ++i) {
      std::string name = std::to_string(i);
      t().names.AddName(name + std::string(50 - name.size(), '.'));
    }
    t().names.AddName(std::string(40, '-'));
    ASSERT_EQ(kNamePoolSize - 10, t().names.poolFill());
  };
  fillAllButTen();
  EXPECT_EQ(1201, Add("0123456789"));  // exactly the rest
  EXPECT_EQ(kNamePoolSize, t().names.poolFill());
  fillAllButTen();
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().names.AddName("0123456789A"); }));
}

TEST_F(NameTableTest, ResetEmptiesTheTable) {
  Add("A");
  Add("B");
  Fresh();
  EXPECT_EQ(0, t().names.Count());
  EXPECT_EQ(0, t().names.poolFill());
  EXPECT_EQ(0, t().names.FindName("A"));
  EXPECT_EQ(1, Add("B"));
}

}  // namespace
