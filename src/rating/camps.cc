#include "rating/camps.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/tables.h"
#include "data/tournament.h"

namespace {

std::size_t Slot(int16_t player) { return static_cast<std::size_t>(player); }

// The games of two as a graph: each player's opponents in one array, a
// player's from its start (counted first, then placed).
struct Opponents {
  std::vector<std::size_t> start;
  std::vector<std::size_t> of;
};

Opponents OpponentsOfAll(const Tournament& t) {
  Opponents graph;
  graph.start.assign(Slot(t.playerCount) + 2, 0);
  auto each = [&t](auto meet) {
    for (int k = 1; k <= t.gameCount; ++k) {
      const GameRecord& game = *t.games[k];
      if (game.resultCount != 2) continue;
      meet(Slot(game.results[1]->playerId), Slot(game.results[2]->playerId));
    }
  };
  each([&](std::size_t a, std::size_t b) {
    ++graph.start[a + 1];
    ++graph.start[b + 1];
  });
  for (std::size_t n = 1; n < graph.start.size(); ++n) graph.start[n] += graph.start[n - 1];
  graph.of.assign(graph.start.back(), 0);
  std::vector<std::size_t> next(graph.start.begin(), graph.start.end() - 1);
  each([&](std::size_t a, std::size_t b) {
    graph.of[next[a]++] = b;
    graph.of[next[b]++] = a;
  });
  return graph;
}

}  // namespace

TwoCamps FindTwoCamps(const Tournament& t) {
  TwoCamps camps;
  // A game of three or more puts two players of one camp together.
  for (int k = 1; k <= t.gameCount; ++k) {
    if (t.games[k]->resultCount > 2) return camps;
    if (camps.game == 0 && t.games[k]->resultCount == 2 &&
        t.games[k]->results[1]->points != t.games[k]->results[2]->points) {
      camps.game = k;
    }
  }
  if (camps.game == 0) return camps;
  const std::size_t players = Slot(t.playerCount);
  const Opponents graph = OpponentsOfAll(t);
  // Per player: 0 not yet met, else its camp, 1 or 2; each part of the
  // tournament coloured from its lowest player on, breadth first.
  std::vector<uint8_t> camp(players + 1, 0);
  std::vector<std::size_t> queue;
  queue.reserve(players);
  for (std::size_t root = 1; root <= players; ++root) {
    if (camp[root] != 0) continue;
    camp[root] = 1;
    queue.assign(1, root);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::size_t player = queue[head];
      const uint8_t other = static_cast<uint8_t>(3 - camp[player]);
      for (std::size_t e = graph.start[player]; e < graph.start[player + 1]; ++e) {
        const std::size_t opponent = graph.of[e];
        if (camp[opponent] == 0) {
          camp[opponent] = other;
          queue.push_back(opponent);
        } else if (camp[opponent] != other) {
          return TwoCamps{};  // two of one camp met (a player against itself too)
        }
      }
    }
  }
  for (std::size_t n = 1; n <= players; ++n) {
    (camp[n] == 1 ? camps.first : camps.second).push_back(static_cast<int16_t>(n));
  }
  return camps;
}
