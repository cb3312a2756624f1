// The tournament tables: index checks at their capacities, zero-filled
// records, memory exhaustion, and the reset between tournaments.
#include "data/tables.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data/name_table.h"
#include "support/fresh_tables.h"
#include "support/runtime_error_of.h"

namespace {

using TablesTest = FreshTablesTest;

TEST_F(TablesTest, IndicesOutsideTheCapacitiesAre201) {
  GameRecord* game = NewGameRecord();
  // The same record is put in the first and the last slot, so both ends of the range can be
  // checked without filling the slots between them.
  games[1] = games[kMaxGames] = game;
  game->results[1] = game->results[kMaxResults] = NewResultRecord();
  players[1] = players[kMaxPlayers] = NewPlayerRecord();

  EXPECT_EQ(players[1], &PlayerAt(1));
  EXPECT_EQ(players[1], &PlayerAt(kMaxPlayers));
  EXPECT_EQ(game, &GameAt(kMaxGames));
  EXPECT_EQ(game->results[1], &ResultAt(*game, kMaxResults));

  // Indices start at 1, so 0 is refused just as capacity + 1 is, although the results array does
  // have a slot 0.
  EXPECT_EQ(201, RuntimeErrorOf([] { PlayerAt(0); }));
  EXPECT_EQ(201, RuntimeErrorOf([] { PlayerAt(kMaxPlayers + 1); }));
  EXPECT_EQ(201, RuntimeErrorOf([] { GameAt(0); }));
  EXPECT_EQ(201, RuntimeErrorOf([] { GameAt(kMaxGames + 1); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { ResultAt(*game, 0); }));
  EXPECT_EQ(201, RuntimeErrorOf([&] { ResultAt(*game, kMaxResults + 1); }));
}

TEST_F(TablesTest, NewRecordsAreZero) {
  const PlayerRecord* player = NewPlayerRecord();
  EXPECT_EQ(0, player->gamesPlayed);
  EXPECT_EQ(0, player->absolute);
  EXPECT_EQ(0, player->strength);
  const GameRecord* game = NewGameRecord();
  EXPECT_EQ(0, game->title.length);
  EXPECT_EQ(0, game->resultCount);
  // The loop runs from 0 to kMaxResults inclusive, so it covers the unused slot 0 as well.
  for (int i = 0; i <= kMaxResults; ++i) EXPECT_EQ(nullptr, game->results[i]);
  const ResultRecord* result = NewResultRecord();
  EXPECT_EQ(0, result->playerId);
  EXPECT_EQ(0, result->points);
}

TEST_F(TablesTest, RecordsAreSeparate) {
  ResultRecord* a = NewResultRecord();
  ResultRecord* b = NewResultRecord();
  a->points = 1;
  b->points = 2;
  // Written after b's points: were the two records to overlap, either a's points or b's localValue
  // would show it below.
  a->localValue = 0.5L;
  EXPECT_EQ(1, a->points);
  EXPECT_EQ(2, b->points);
  EXPECT_EQ(0, b->localValue);
}

TEST_F(TablesTest, NoMemoryLeftIs203) {
  // One byte is too little for a record of any kind, so the very first request fails each time.
  SetRecordMemoryLimit(1);
  EXPECT_EQ(203, RuntimeErrorOf([] { NewPlayerRecord(); }));
  EXPECT_EQ(203, RuntimeErrorOf([] { NewGameRecord(); }));
  EXPECT_EQ(203, RuntimeErrorOf([] { NewResultRecord(); }));

  // A limit counts every record made so far.
  ResetTournament();
  SetRecordMemoryLimit(4096);
  int made = 0;
  // The loop has no exit of its own; only the runtime error ends it, and made then holds the
  // number of successful calls.
  EXPECT_EQ(203, RuntimeErrorOf([&] {
    for (;;) {
      NewResultRecord();
      ++made;
    }
  }));
  EXPECT_GT(made, 0);
  // An upper bound only, since padding between records may use up part of the limit.
  EXPECT_LE(made * sizeof(ResultRecord), 4096u);

  // The reset gives the memory back.
  ResetTournament();
  EXPECT_EQ(0, RuntimeErrorOf([] { NewResultRecord(); }));
}

TEST_F(TablesTest, ShortTextKeepsFiftyBytes) {
  ShortText text;
  text.Assign("Partie 1");
  EXPECT_EQ("Partie 1", text.view());
  text.Assign(std::string(60, 'x'));
  EXPECT_EQ(std::string(50, 'x'), text.view());
  // The length 5 is needed because the literal contains a zero byte, at which a plain C string
  // would end after "a".
  text.Assign(std::string("a\0\r\n\x1a", 5));
  EXPECT_EQ(std::string("a\0\r\n\x1a", 5), text.view());
  // A shorter text after a longer one must leave nothing of the old one visible.
  text.Assign("");
  EXPECT_EQ("", text.view());
}

TEST_F(TablesTest, ResetEmptiesEverything) {
  nameTable.AddName("A");
  games[1] = NewGameRecord();
  gameCount = 1;
  ResetTournament();
  EXPECT_EQ(0, playerCount);
  EXPECT_EQ(0, gameCount);
  EXPECT_EQ(nullptr, players[1]);
  EXPECT_EQ(nullptr, games[1]);
  // Player ids start at 1, so 0 means that the name is not found.
  EXPECT_EQ(0, nameTable.FindName("A"));
}

}  // namespace
