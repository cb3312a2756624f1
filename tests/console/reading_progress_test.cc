// The messages of row 10 while the results file is read: their places,
// what a later message leaves of an earlier one, and the break they act on.
#include "console/reading_progress.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/console.h"
#include "support/fake_terminal.h"

namespace {

// Row 10 as Screen::Row gives it: texts at 1-based columns, trailing blanks
// dropped.
std::string Row(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

class ReadingProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_);
    console_.ClearScreen();
  }
  void TearDown() override { SetConsole(nullptr); }
  const Screen& screen() const { return console_.screen(); }

  FakeTerminal terminal_;
  Console console_{terminal_};
};

TEST_F(ReadingProgress, EachMessageAtItsPlaceTheCursorBehindIt) {
  const std::string kReading = "Einlesen der Partie-Daten: ";
  ShowReadingStarted();
  EXPECT_EQ(Row({{2, kReading}}), screen().Row(10));
  EXPECT_EQ(29, screen().cursorColumn());

  ResultProgress(7).Show();
  EXPECT_EQ(Row({{2, kReading}, {68, "Spieler: 7"}}), screen().Row(10));
  EXPECT_EQ(79, screen().cursorColumn());

  ShowGamesRead(1);
  EXPECT_EQ(Row({{2, kReading}, {31, "Daten von    1 Partien eingelesen"}, {68, "Spieler: 7"}}),
            screen().Row(10));
  EXPECT_EQ(64, screen().cursorColumn());
  EXPECT_EQ(10, screen().cursorRow());

  ShowGamesRead(2000);
  EXPECT_EQ(Row({{2, kReading}, {31, "Daten von 2000 Partien eingelesen"}, {68, "Spieler: 7"}}),
            screen().Row(10));
  console_.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal_, screen()));
}

TEST_F(ReadingProgress, TheResultCountsTrailingBlankErasesOneDigit) {
  struct Step {
    int16_t count;
    const char* shown;  // from column 68
  };
  const Step kSteps[] = {
      {100, "Spieler: 100"},
      {10, "Spieler: 10"},   // one digit shorter: erased
      {100, "Spieler: 100"},
      {2, "Spieler: 2 0"},   // two digits shorter: one stays
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.count);
    const ResultProgress progress(step.count);
    progress.Show();
    // Shown again after the game's next result, the same text.
    progress.Show();
    EXPECT_EQ(Row({{68, step.shown}}), screen().Row(10));
  }
  // "Spieler: 100 " reaches column 80: the cursor wraps to row 11.
  ResultProgress(100).Show();
  EXPECT_EQ(1, screen().cursorColumn());
  EXPECT_EQ(11, screen().cursorRow());
  console_.PlaceCursor();
  EXPECT_EQ("", PictureDifference(terminal_, screen()));
}

TEST_F(ReadingProgress, ABreakTakesEffectAfterTheMessageIsShown) {
  terminal_.breakPending = true;
  EXPECT_THROW(ResultProgress(3).Show(), UserBreak);
  EXPECT_EQ(Row({{68, "Spieler: 3 ^C"}}), screen().Row(10));

  console_.ClearScreen();
  EXPECT_THROW(ShowGamesRead(12), UserBreak);
  EXPECT_EQ(Row({{31, "Daten von   12 Partien eingelesen^C"}}), screen().Row(10));

  console_.ClearScreen();
  EXPECT_THROW(ShowReadingStarted(), UserBreak);
  EXPECT_EQ(Row({{2, "Einlesen der Partie-Daten: ^C"}}), screen().Row(10));
}

}  // namespace
