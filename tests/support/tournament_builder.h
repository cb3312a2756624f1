// Tournaments built in memory as the reader leaves them: players numbered in
// the order of their first result, nameId set, strength 0, every game level
// and subjective level 1. Each test makes its own tournament value.
#ifndef QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_
#define QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data/tables.h"
#include "data/tournament.h"

struct ResultLine {
  int32_t points;
  std::string name;
};

/// A new, empty tournament. It takes a few hundred kilobytes, so it lives
/// on the heap.
inline std::unique_ptr<Tournament> NewTournament() { return std::make_unique<Tournament>(); }

/// Appends a game with these results in this order; its resultCount is the
/// number of results unless `count` says otherwise (0 or negative: a game
/// without results).
inline GameRecord& AddGame(Tournament& t, const std::vector<ResultLine>& results,
                           std::optional<int16_t> count = std::nullopt) {
  CheckIndex(t.gameCount + 1, 1, kMaxGames, Site{0xFFFF, 0x0001});
  GameRecord* game = NewGameRecord(t.memory);
  ++t.gameCount;
  t.games[t.gameCount] = game;
  game->title.Assign("Partie " + std::to_string(t.gameCount), t.memory, t.Encoding());
  game->resultCount = count.value_or(static_cast<int16_t>(results.size()));
  game->gameLevel = 1;
  int16_t i = 0;
  for (const ResultLine& line : results) {
    CheckIndex(i + 1, 1, kMaxResults, Site{0xFFFF, 0x0002});
    ResultRecord* result = NewResultRecord(t.memory);
    game->results[++i] = result;
    result->points = line.points;
    result->playerId = t.RegisterPlayer(line.name);
    result->subjectiveLevel = 1;
  }
  for (int player = 1; player <= t.playerCount; ++player) {
    t.players[player]->strength = 0;
    t.players[player]->nameId = static_cast<int16_t>(player);
  }
  return *game;
}

/// Adds these games to the tournament.
inline void AddGames(Tournament& t, const std::vector<std::vector<ResultLine>>& gameList) {
  for (const std::vector<ResultLine>& results : gameList) AddGame(t, results);
}

/// A new tournament of these games.
inline std::unique_ptr<Tournament> BuildTournament(
    const std::vector<std::vector<ResultLine>>& gameList) {
  std::unique_ptr<Tournament> t = NewTournament();
  AddGames(*t, gameList);
  return t;
}

/// The player registered under this name.
inline PlayerRecord& PlayerNamed(const Tournament& t, std::string_view name) {
  return *t.players[t.names.FindName(name)];
}

/// A fixture whose every test starts with an empty tournament of its own,
/// t(); Fresh() puts a new one in its place.
class TournamentTest : public testing::Test {
 protected:
  Tournament& t() { return *tournament_; }
  void Fresh() { tournament_ = NewTournament(); }
  /// A new tournament of these games in place of the one before.
  void BuildTournament(const std::vector<std::vector<ResultLine>>& gameList) {
    Fresh();
    AddGames(t(), gameList);
  }

 private:
  std::unique_ptr<Tournament> tournament_ = NewTournament();
};

#endif  // QUIRALEN_TESTS_SUPPORT_TOURNAMENT_BUILDER_H_
