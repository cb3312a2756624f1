// Two camps of players that only ever meet the other camp, in games of two:
// their strengths swap from one cycle to the next and the iteration never
// settles. Found by colouring the graph of the games of two in two colours
// (a game of three or more joins its players and cannot be coloured so), in
// time linear in the number of results.
#ifndef QUIRALEN_RATING_CAMPS_H_
#define QUIRALEN_RATING_CAMPS_H_

#include <cstdint>
#include <vector>

#include "data/tournament.h"

/// The players in two camps, each in the order of the players' numbers
/// (in each part of the tournament that has no game with the others, its
/// lowest player's camp first); empty camps when there are none.
struct TwoCamps {
  std::vector<int16_t> first;
  std::vector<int16_t> second;
  int game = 0;  // the first game of two with unequal points
  bool Found() const { return !first.empty(); }
};

/// The camps when every game has two players, always one of each camp
/// (a game of three or more, or a chain of games of two that closes after
/// an odd number of games, puts two players of one camp together), and at
/// least one game has unequal points (with equal points everywhere the
/// strengths stay as they are).
TwoCamps FindTwoCamps(const Tournament& tournament);

#endif  // QUIRALEN_RATING_CAMPS_H_
