// Tournaments built in memory as the reader leaves them: players numbered in
// the order of their first result, nameId set, strength 0, every game level
// and subjective level 1.
#ifndef QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_
#define QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "support/fresh_tables.h"

struct ResultLine {
  int32_t points;
  std::string name;
};

/// Empties the tables and the name table: the start of every test that
/// builds a tournament.
inline void StartTournament() { ResetTournament(); }

/// Appends a game with these results in this order; its resultCount is the
/// number of results unless `count` says otherwise (0 or negative: a game
/// without results).
inline GameRecord& AddGame(const std::vector<ResultLine>& results,
                           std::optional<int16_t> count = std::nullopt) {
  CheckIndex(gameCount + 1, 1, kMaxGames, Site{0xFFFF, 0x0001});
  GameRecord* game = NewGameRecord();
  ++gameCount;
  games[gameCount] = game;
  game->title.Assign("Partie " + std::to_string(gameCount));
  game->resultCount = count.value_or(static_cast<int16_t>(results.size()));
  game->gameLevel = 1;
  int16_t i = 0;
  for (const ResultLine& line : results) {
    CheckIndex(i + 1, 1, kMaxResults, Site{0xFFFF, 0x0002});
    ResultRecord* result = NewResultRecord();
    game->results[++i] = result;
    result->points = line.points;
    RegisterPlayer(line.name);
    result->playerId = nameTable.FindName(line.name);
    result->subjectiveLevel = 1;
  }
  for (int player = 1; player <= playerCount; ++player) {
    players[player]->strength = 0;
    players[player]->nameId = static_cast<int16_t>(player);
  }
  return *game;
}

/// Starts a tournament of these games.
inline void BuildTournament(const std::vector<std::vector<ResultLine>>& gameList) {
  StartTournament();
  for (const std::vector<ResultLine>& results : gameList) AddGame(results);
}

/// The player registered under this name.
inline PlayerRecord& PlayerNamed(std::string_view name) {
  return *players[nameTable.FindName(name)];
}

#endif  // QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_
