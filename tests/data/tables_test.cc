// The tournament tables: index checks at their capacities, zero-filled
// records, memory exhaustion, and the reset between tournaments.
#include "data/tables.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data/name_table.h"
#include "support/tournament_builder.h"
#include "support/runtime_error_of.h"

namespace {

using TablesTest = TournamentTest;

TEST_F(TablesTest, IndicesOutsideTheCapacitiesAre201) {
  GameRecord* game = NewGameRecord(t().memory);
  t().games[1] = t().games[kMaxGames] = game;
  game->results[1] = game->results[kMaxResults] = NewResultRecord(t().memory);
  t().players[1] = t().players[kMaxPlayers] = NewPlayerRecord(t().memory);

  EXPECT_EQ(t().players[1], &t().PlayerAt(1));
  EXPECT_EQ(t().players[1], &t().PlayerAt(kMaxPlayers));
  EXPECT_EQ(game, &t().GameAt(kMaxGames));
  EXPECT_EQ(game->results[1], &ResultAt(*game, kMaxResults));

  EXPECT_EQ(201, RuntimeErrorOf([&] { t().PlayerAt(0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().PlayerAt(kMaxPlayers + 1); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().GameAt(0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { t().GameAt(kMaxGames + 1); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { ResultAt(*game, 0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { ResultAt(*game, kMaxResults + 1); }));
}

TEST_F(TablesTest, NewRecordsAreZero) {
  const PlayerRecord* player = NewPlayerRecord(t().memory);
  EXPECT_EQ(0, player->gamesPlayed);
  EXPECT_EQ(0, player->absolute);
  EXPECT_EQ(0, player->strength);
  const GameRecord* game = NewGameRecord(t().memory);
  EXPECT_EQ(0, game->title.length);
  EXPECT_EQ(0, game->resultCount);
  for (int i = 0; i <= kMaxResults; ++i) EXPECT_EQ(nullptr, game->results[i]);
  const ResultRecord* result = NewResultRecord(t().memory);
  EXPECT_EQ(0, result->playerId);
  EXPECT_EQ(0, result->points);
}

TEST_F(TablesTest, RecordsAreSeparate) {
  ResultRecord* a = NewResultRecord(t().memory);
  ResultRecord* b = NewResultRecord(t().memory);
  a->points = 1;
  b->points = 2;
  a->localValue = 0.5L;
  EXPECT_EQ(1, a->points);
  EXPECT_EQ(2, b->points);
  EXPECT_EQ(0, b->localValue);
}

TEST_F(TablesTest, NoMemoryLeftIs203) {
  t().memory.SetLimit(1);
  EXPECT_EQ(203, RuntimeErrorOf([&] { NewPlayerRecord(t().memory); }));
  EXPECT_EQ(203, RuntimeErrorOf([&] { NewGameRecord(t().memory); }));
  EXPECT_EQ(203, RuntimeErrorOf([&] { NewResultRecord(t().memory); }));

  // A limit counts every record made so far.
  Fresh();
  t().memory.SetLimit(4096);
  int made = 0;
  EXPECT_EQ(203, RuntimeErrorOf([&] {
    for (;;) {
      NewResultRecord(t().memory);
      ++made;
    }
  }));
  EXPECT_GT(made, 0);
  EXPECT_LE(made * sizeof(ResultRecord), 4096u);

  // The reset gives the memory back.
  Fresh();
  EXPECT_EQ(0, RuntimeErrorOf([&] { NewResultRecord(t().memory); }));
}

TEST_F(TablesTest, ShortTextKeepsFiftyBytes) {
  ShortText text;
  text.Assign("Partie 1", t().memory, t().Encoding());
  EXPECT_EQ("Partie 1", text.view());
  text.Assign(std::string(60, 'x'), t().memory, t().Encoding());
  EXPECT_EQ(std::string(50, 'x'), text.view());
  text.Assign(std::string("a\0\r\n\x1a", 5), t().memory, t().Encoding());
  EXPECT_EQ(std::string("a\0\r\n\x1a", 5), text.view());
  text.Assign("", t().memory, t().Encoding());
  EXPECT_EQ("", text.view());
}

TEST_F(TablesTest, ResetEmptiesEverything) {
  t().names.AddName("A");
  t().games[1] = NewGameRecord(t().memory);
  t().gameCount = 1;
  Fresh();
  EXPECT_EQ(0, t().playerCount);
  EXPECT_EQ(0, t().gameCount);
  EXPECT_EQ(nullptr, t().players[1]);
  EXPECT_EQ(nullptr, t().games[1]);
  EXPECT_EQ(0, t().names.FindName("A"));
}

}  // namespace
