// The reader on whole results files: the fixtures in fixtures/reader show
// one rule or error each, checked on the tables the reader builds; the limits
// are generated here.
#include "data/results_reader.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "console/base_name_prompt.h"
#include "console/console.h"
#include "data/tables.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/tournament_builder.h"
#include "support/runtime_error_of.h"
#include "support/test_files.h"

namespace {

std::string Fixture(const std::string& name) { return ReadFixture("reader/" + name); }

// Control bytes and bytes above 126 made visible.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 32 || byte > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// One line per game: "[title] count: points[name]=playerId ...".
std::string Describe(const Tournament& t) {
  std::string out;
  for (int g = 1; g <= t.gameCount; ++g) {
    const GameRecord& game = t.GameAt(g);
    out += "[" + Visible(game.title.view()) + "] " + std::to_string(game.resultCount) + ":";
    for (int r = 1; r <= game.resultCount; ++r) {
      const ResultRecord& result = ResultAt(game, r);
      out += " " + std::to_string(result.points) + "[" +
             Visible(t.names.GetName(result.playerId)) + "]=" +
             std::to_string(result.playerId);
    }
    out += "\n";
  }
  return out;
}

// What every complete read leaves: starting values, numbering by first
// appearance, and every player named by a result.
void ExpectStartingValues(const Tournament& t) {
  std::vector<bool> named(t.playerCount + 1, false);
  int highestSoFar = 0;
  for (int g = 1; g <= t.gameCount; ++g) {
    const GameRecord& game = t.GameAt(g);
    EXPECT_EQ(1, game.gameLevel) << "game " << g;
    for (int r = 1; r <= game.resultCount; ++r) {
      const ResultRecord& result = ResultAt(game, r);
      EXPECT_EQ(1, result.subjectiveLevel);
      ASSERT_GE(result.playerId, 1);
      ASSERT_LE(result.playerId, t.playerCount);
      EXPECT_LE(result.playerId, highestSoFar + 1) << "numbered out of order";
      if (result.playerId > highestSoFar) highestSoFar = result.playerId;
      named[result.playerId] = true;
    }
  }
  EXPECT_EQ(t.playerCount, highestSoFar);
  for (int i = 1; i <= t.playerCount; ++i) {
    EXPECT_EQ(i, t.PlayerAt(i).nameId);
    EXPECT_EQ(0, t.PlayerAt(i).strength);
    EXPECT_TRUE(named[i]) << "player " << i;
  }
}

// Row 10 as the screen shows it: texts at 1-based columns, trailing blanks
// dropped.
std::string Row(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

class ReaderTest : public TournamentTest {
 protected:
  void SetUp() override {
    // Every console write asks for a pending break once, after its text is
    // on the screen; row 10 is kept as it is at each of those moments, so
    // that a test sees every progress message.
    terminal_.onBreakQuery = [this] {
      std::string row = console_.screen().Row(10);
      if (!row.empty()) row10AtWrites_.push_back(row);
    };
    SetConsole(&console_);
  }
  void TearDown() override {
    SetConsole(nullptr);
  }

  // Reads the bytes as T.DAT, typed base name "T"; returns the runtime
  // error number, 0 when reading ends normally.
  int Read(const std::string& bytes, const std::string& typed = "T\r") {
    files_.Put("T.DAT", bytes);
    Type(typed);
    return RuntimeErrorOf([&] { AskAndRead(); });
  }
  // The prompt for the base name, then the read of its file, as a run
  // makes them.
  void AskAndRead() {
    baseName_ = AskBaseName();
    ReadResultsFile(files_, baseName_, t());
  }
  // The keys typed from now on, and then the end of input; no display.
  void Type(const std::string& keys) {
    terminal_.DiscardKeys();
    terminal_.Type(keys);
  }

  FakeFileSystem files_;
  std::string baseName_;
  FakeTerminal terminal_ = FakeTerminal::Typing("");
  Console console_{terminal_};
  std::vector<std::string> row10AtWrites_;
};

struct FileCase {
  const char* fixture;
  int error;
  int players;  // when error is 0
  const char* games;
};

const FileCase kFileCases[] = {
    {"empty.DAT", 0, 0, ""},
    {"comments_only.DAT", 0, 0, ""},
    {"two_games.DAT", 0, 3,
     "[Partie 1] 3: 30[ A]=1 20[ B]=2 10[ C]=3\n"
     "[Partie 2] 2: 25[ B]=2 15[ C]=3\n"},
    // A "*" that does not begin a line is data.
    {"comments_everywhere.DAT", 0, 2, "[Partie 1] 2: 30[ A*]=1 20[ *B]=2\n"},
    {"ctrl_z_after_line_end.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    {"ctrl_z_without_line_end.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // A Ctrl-Z inside ends the name and, left in the line, is the next
    // line's filler; the CR LF after it is passed by the number.
    {"ctrl_z_inside.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // Right after a filler, a Ctrl-Z ends the data.
    {"ctrl_z_after_filler.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    {"cr_line_ends.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // A lone LF is a line end, read as CR LF would be.
    {"lf_line_ends.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // ... so "B" is a line of its own: its "B" is taken as the filler, and the
    // next number is found on the following line.
    {"lone_lf_in_name.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // A DOS file with lines added on Linux reads as its lines say; the LF
    // right after a CR stays part of that line end.
    {"mixed_line_ends.DAT", 0, 3,
     "[Partie 1] 2: 30[ A]=1 20[ B]=2\n[Partie 2] 2: 25[ B]=2 15[ C]=3\n"},
    {"lf_empty_line_before_title.DAT", 0, 2,
     "[Partie 1] 1: 30[ A]=1\n[\\n Partie 2] 1: 20[ B]=2\n"},
    // UTF-8: every character is kept as it is (in NFC); a byte-order mark is
    // dropped.
    {"utf8_names.DAT", 0, 3,
     "[Partie \\xC3\\xA4] 3: 30[ M\\xC3\\xBCller]=1 20[ Gro\\xC3\\x9F]=2 10[ J\\xC5\\x91rgen \\xC3\\xA1]=3\n"},
    {"utf8_with_bom.DAT", 0, 2, "[Partie 1] 2: 30[ \\xC3\\x84]=1 20[ B]=2\n"},
    // Not valid UTF-8 as a whole (an overlong form): read byte for byte.
    {"utf8_overlong.DAT", 0, 2, "[Partie 1] 2: 30[ \\xC3\\xBC]=1 20[ \\xC0\\xAF]=2\n"},
    {"title_without_filler.DAT", 0, 2, "[artie 1] 2: 30[ A]=1 20[ B]=2\n"},
    {"count_without_filler.DAT", 0, 2, "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    // The count is taken from the next line, whose name is lost.
    {"count_digit_without_filler.DAT", 0, 2, "[Partie 1] 2: 20[ B]=1 10[ C]=2\n"},
    {"points_without_filler.DAT", 0, 2, "[Partie 1] 2: 0[ A]=1 20[ B]=2\n"},
    // The name "A" is then read as the number.
    {"points_digit_without_filler.DAT", 106, 0, ""},
    // The empty line's CR is the filler: the title starts with its LF and
    // takes the next line along.
    {"empty_line_before_title.DAT", 0, 2,
     "[Partie 1] 1: 30[ A]=1\n[\\n Partie 2] 1: 20[ B]=2\n"},
    {"empty_lines_before_count_and_results.DAT", 0, 2,
     "[Partie 1] 2: 30[ A]=1 20[ B]=2\n"},
    {"blank_line_after_last_game.DAT", 0, 2,
     "[Partie 1] 2: 30[ A]=1 20[ B]=2\n[] 0:\n"},
    {"empty_line_after_last_game.DAT", 0, 2,
     "[Partie 1] 2: 30[ A]=1 20[ B]=2\n[\\n] 0:\n"},
    {"title_after_last_game.DAT", 0, 2,
     "[Partie 1] 2: 30[ A]=1 20[ B]=2\n[Partie 2] 0:\n"},
    {"counts_zero_and_negative.DAT", 0, 0,
     "[Partie 1] 0:\n[Partie 2] -5:\n[Partie 3] -32768:\n"},
    {"count_above_range.DAT", 201, 0, ""},
    {"count_below_range.DAT", 201, 0, ""},
    {"count_too_large_at_end.DAT", 0, 3,
     "[Partie 1] 4: 30[ A]=1 20[ B]=2 0[]=3 0[]=3\n"},
    {"count_too_large_before_game.DAT", 106, 0, ""},
    {"count_too_small.DAT", 0, 2, "[Partie 1] 1: 30[ A]=1\n[20 B] 1: 5[ D]=2\n"},
    {"points_without_name.DAT", 0, 2, "[Partie 1] 3: 30[]=1 20[ ]=2 10[]=1\n"},
    {"points_followed_by_letters.DAT", 106, 0, ""},
    {"tabs.DAT", 0, 2, "[Partie 1] 2: 30[\\tA]=1 20[ B]=2\n"},
    {"long_title_and_names.DAT", 0, 1,
     "[Partie 1 mit einem Titel, der laenger als fuenfzig] 2:"
     " 30[ Ein Name, der mit seinem Anfang schon fuenfzig Ze]=1"
     " 20[ Ein Name, der mit seinem Anfang schon fuenfzig Ze]=1\n"},
    // 32 zeros are the number; the 33rd byte begins the name.
    {"token_of_33_bytes.DAT", 0, 2, "[Partie 1] 2: 0[1 A]=1 20[ B]=2\n"},
    {"token_of_33_digits.DAT", 106, 0, ""},
    {"hex_and_signed.DAT", 0, 6,
     "[Partie 1] 6: 7[ A]=1 -7[ B]=2 255[ C]=3 -255[ D]=4 -1[ E]=5"
     " -2147483648[ F]=6\n"},
    {"name_twice_in_game.DAT", 0, 1, "[Partie 1] 2: 30[ A]=1 20[ A]=1\n"},
    {"names_differ_by_case_and_blanks.DAT", 0, 4,
     "[Partie 1] 4: 1[ a]=1 2[ A]=2 3[  A]=3 4[ A ]=4\n"},
    {"bytes_above_127.DAT", 0, 2,
     "[Partie 1] 2: 30[ \\x84\\x81\\xE1]=1 20[ \\xFF]=2\n"},
};

TEST_F(ReaderTest, Fixtures) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.fixture);
    Fresh();
    ASSERT_EQ(c.error, Read(Fixture(c.fixture)));
    if (c.error != 0) continue;
    EXPECT_EQ(c.games, Describe(t()));
    EXPECT_EQ(c.players, t().playerCount);
    ExpectStartingValues(t());
    // The results file is only read.
    EXPECT_TRUE(files_.Created().empty());
    EXPECT_EQ(Fixture(c.fixture), files_.Contents("T.DAT"));
  }
}

TEST_F(ReaderTest, ProgressMessagesAfterEveryResultAndGame) {
  ASSERT_EQ(0, Read(Fixture("two_games.DAT")));
  const std::string kOpened = "Einlesen der Partie-Daten: ";
  const std::vector<std::string> kExpected = {
      Row({{2, kOpened}}),
      Row({{2, kOpened}, {68, "Spieler: 3 "}}),
      Row({{2, kOpened}, {68, "Spieler: 3 "}}),
      Row({{2, kOpened}, {68, "Spieler: 3 "}}),
      Row({{2, kOpened}, {31, "Daten von    1 Partien eingelesen"}, {68, "Spieler: 3 "}}),
      Row({{2, kOpened}, {31, "Daten von    1 Partien eingelesen"}, {68, "Spieler: 2 "}}),
      Row({{2, kOpened}, {31, "Daten von    1 Partien eingelesen"}, {68, "Spieler: 2 "}}),
      Row({{2, kOpened}, {31, "Daten von    2 Partien eingelesen"}, {68, "Spieler: 2 "}}),
  };
  EXPECT_EQ(kExpected, row10AtWrites_);
  EXPECT_EQ(" Basisname der auszuwertenden Datei (ohne .DAT): ",
            console_.screen().Row(8).substr(0, 49));
  // The cursor stays behind the last message.
  EXPECT_EQ(64, console_.screen().cursorColumn());
  EXPECT_EQ(10, console_.screen().cursorRow());
}

TEST_F(ReaderTest, GamesWithoutResultsShowOnlyTheGameCount) {
  ASSERT_EQ(0, Read(" P\r\n 0\r\n Q\r\n -3\r\n"));
  EXPECT_EQ(Row({{2, "Einlesen der Partie-Daten: "},
                 {31, "Daten von    2 Partien eingelesen"}}),
            console_.screen().Row(10));
}

TEST_F(ReaderTest, ResultsFileIsBaseNameAsTypedWithDat) {
  files_.Put(" a b .DAT", " P\r\n 1\r\n 5 X\r\n");
  Type(" a b \r");
  AskAndRead();
  EXPECT_EQ(" a b ", baseName_);
  EXPECT_EQ(1, t().gameCount);

  // An empty line names the file ".DAT".
  Fresh();
  files_.Put(".DAT", " P\r\n 1\r\n 5 X\r\n");
  Type("\r");
  AskAndRead();
  EXPECT_EQ("", baseName_);
  EXPECT_EQ(1, t().gameCount);
}

TEST_F(ReaderTest, AnUnopenedFileShowsNoReadingMessage) {
  EXPECT_EQ(2, Read("", "MISSING\r"));
  EXPECT_EQ("", console_.screen().Row(10));
}

TEST_F(ReaderTest, AFailedReadComesAfterTheReadingMessage) {
  files_.FailRead("T.DAT", 162);
  Type("T\r");
  EXPECT_EQ(162, RuntimeErrorOf([&] { AskAndRead(); }));
  EXPECT_EQ(" Einlesen der Partie-Daten:", console_.screen().Row(10));
  EXPECT_TRUE(files_.Created().empty()) << "the reader creates no file";
}

// --- Limits, generated: n results per game, names " N1", " N2", ...

std::string GameText(const std::string& title, int count,
                     const std::function<std::string(int)>& line) {
  std::string text = " " + title + "\r\n " + std::to_string(count) + "\r\n";
  for (int i = 1; i <= count; ++i) text += line(i) + "\r\n";
  return text;
}

std::string NumberedName(int n) { return " N" + std::to_string(n); }

TEST_F(ReaderTest, AHundredResultsReadAndTheHundredAndFirstStops) {
  const auto line = [](int i) { return " " + std::to_string(i) + NumberedName(i); };
  ASSERT_EQ(0, Read(GameText("P", 100, line)));
  EXPECT_EQ(100, t().GameAt(1).resultCount);
  EXPECT_EQ(100, t().playerCount);
  EXPECT_EQ(100, ResultAt(t().GameAt(1), 100).points);
  // The 100th message fills the row to column 80.
  EXPECT_EQ(Row({{2, "Einlesen der Partie-Daten: "},
                 {31, "Daten von    1 Partien eingelesen"},
                 {68, "Spieler: 100"}}),
            console_.screen().Row(10));

  // The 101st line is not read: its bad number would be 106.
  Fresh();
  std::string file = GameText("P", 100, line);
  file.replace(file.find("\r\n 100\r\n"), 8, "\r\n 101\r\n");
  file += " x\r\n";
  EXPECT_EQ(201, Read(file));
  EXPECT_EQ(100, t().playerCount);
}

TEST_F(ReaderTest, TwoThousandGamesReadAndTheNextStops) {
  std::string file;
  for (int g = 1; g <= 2000; ++g) file += GameText("G" + std::to_string(g), 0, {});
  ASSERT_EQ(0, Read(file));
  EXPECT_EQ(2000, t().gameCount);
  EXPECT_EQ("G2000", t().GameAt(2000).title.view());
  ExpectStartingValues(t());

  // Nothing of game 2001 is read: its bad count would be 106.
  Fresh();
  EXPECT_EQ(201, Read(file + " G2001\r\n x\r\n"));
  EXPECT_EQ(2001, t().gameCount);
}

TEST_F(ReaderTest, FiveThousandNamesReadAndTheNextNewOneStops) {
  std::string file;
  for (int g = 0; g < 50; ++g) {
    file += GameText("G", 100, [g](int i) { return " 1" + NumberedName(g * 100 + i); });
  }
  // Known names still read after the 5000th.
  file += GameText("H", 2, [](int i) { return " 2" + NumberedName(i == 1 ? 1 : 5000); });
  ASSERT_EQ(0, Read(file));
  EXPECT_EQ(5000, t().playerCount);
  EXPECT_EQ(51, t().gameCount);
  EXPECT_EQ(1, ResultAt(t().GameAt(51), 1).playerId);
  EXPECT_EQ(5000, ResultAt(t().GameAt(51), 2).playerId);
  ExpectStartingValues(t());

  Fresh();
  file += GameText("I", 1, [](int) { return std::string(" 3 neu"); });
  EXPECT_EQ(201, Read(file));
}

TEST_F(ReaderTest, AFullNamePoolStillTakesTheEmptyName) {
  // 1200 names of 50 characters fill the 60000 positions; in a UTF-8 file a
  // character of four bytes takes one position too.
  for (const std::string filler : {"x", "\xF0\x9F\x8E\xB2"}) {
    SCOPED_TRACE(filler);
    const auto longName = [&](int n) {
      std::string name = NumberedName(n);
      std::string padded = name;
      for (std::size_t i = name.size(); i < kMaxTextLength; ++i) padded += filler;
      return padded;
    };
    std::string file;
    for (int g = 0; g < 12; ++g) {
      file += GameText("G", 100, [&](int i) { return " 1" + longName(g * 100 + i); });
    }
    const std::string filled = file;
    file += GameText("H", 2, [&](int i) { return i == 1 ? std::string(" 2") : " 2" + longName(7); });
    Fresh();
    ASSERT_EQ(0, Read(file));
    EXPECT_EQ(kNamePoolSize, t().names.poolFill());
    EXPECT_EQ(1201, t().playerCount);
    EXPECT_EQ("", t().names.GetName(1201));
    EXPECT_EQ(longName(7), t().names.GetName(7));
    EXPECT_EQ(7, ResultAt(t().GameAt(13), 2).playerId);

    Fresh();
    EXPECT_EQ(201, Read(filled + GameText("H", 1, [&](int) { return " 2 " + filler; })));
  }
}

TEST_F(ReaderTest, NoMemoryForARecordIs203) {
  EXPECT_EQ(203, [&] {
    t().memory.SetLimit(1);
    return Read(Fixture("two_games.DAT"));
  }());
  EXPECT_EQ(0, t().playerCount);

  // Room for the game record but not for its first result.
  Fresh();
  const std::size_t align = alignof(std::max_align_t);
  t().memory.SetLimit((sizeof(GameRecord) + align - 1) / align * align);
  EXPECT_EQ(203, Read(Fixture("two_games.DAT")));
  EXPECT_EQ(1, t().gameCount);
  EXPECT_EQ(0, t().playerCount);
}

// A new name gets its player record; a known one gets no second record.
TEST_F(ReaderTest, ANewNameGetsItsPlayerRecord) {
  EXPECT_EQ(1, t().RegisterPlayer("A"));
  ASSERT_NE(nullptr, t().players[1]);
  EXPECT_EQ(0, t().players[1]->strength);
  t().players[1]->strength = 7;
  EXPECT_EQ(1, t().RegisterPlayer("A"));
  EXPECT_EQ(7, t().players[1]->strength);
  EXPECT_EQ(1, t().playerCount);
  EXPECT_EQ(2, t().RegisterPlayer("B"));
  EXPECT_NE(t().players[1], t().players[2]);
}

TEST_F(ReaderTest, NoMemoryForThePlayerIs203) {
  t().memory.SetLimit(1);
  EXPECT_EQ(203, RuntimeErrorOf([&] { t().RegisterPlayer("A"); }));
}

}  // namespace
