// The camps of a tournament of games of two: found when every game pairs
// one player of each camp, and not when a game of three, an odd ring of
// games of two or a player against itself puts two of one camp together.
#include "rating/camps.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tournament_builder.h"

namespace {

// The names of the players of a camp, joined.
std::string NamesOf(const Tournament& t, const std::vector<int16_t>& camp) {
  std::string names;
  for (int16_t n : camp) names += std::string(t.names.GetName(n));
  return names;
}

struct Case {
  const char* what;
  std::vector<std::vector<ResultLine>> games;
  std::string first;   // "" when there are no camps
  std::string second;
  int game;
};

// Four players, two rounds on two boards: A-B, C-D, then A-C, B-D.
const std::vector<std::vector<ResultLine>> kRotatingPairs = {
    {{3, "A"}, {1, "B"}}, {{2, "C"}, {1, "D"}}, {{3, "A"}, {2, "C"}}, {{1, "B"}, {3, "D"}}};

std::vector<std::vector<ResultLine>> With(std::vector<std::vector<ResultLine>> games,
                                          std::vector<ResultLine> game) {
  games.push_back(std::move(game));
  return games;
}

TEST(CampsTest, GamesOfTwoBetweenTwoCampsAreFoundAndAnythingElseBreaksThem) {
  const Case kCases[] = {
      {"rotating pairs", kRotatingPairs, "AD", "BC", 1},
      {"one game of two", {{{3, "A"}, {1, "B"}}}, "A", "B", 1},
      {"the first game has equal points: the first unequal one is named",
       {{{2, "A"}, {2, "B"}}, {{3, "B"}, {1, "C"}}}, "AC", "B", 2},
      {"two parts that never meet, each from its lowest player",
       {{{3, "A"}, {1, "B"}}, {{3, "C"}, {1, "D"}}, {{3, "E"}, {1, "D"}}}, "ACE", "BD", 1},
      {"a third round pairs two of one camp", With(kRotatingPairs, {{3, "A"}, {1, "D"}}), "", "",
       0},
      {"a game of three", With(kRotatingPairs, {{3, "A"}, {1, "B"}, {2, "E"}}), "", "", 0},
      {"a game of three far from the pairs", With(kRotatingPairs, {{3, "E"}, {1, "F"}, {2, "G"}}),
       "", "", 0},
      {"a ring of three games of two",
       {{{3, "A"}, {1, "B"}}, {{3, "B"}, {1, "C"}}, {{3, "C"}, {1, "A"}}}, "", "", 0},
      {"a player against itself", With(kRotatingPairs, {{3, "E"}, {1, "E"}}), "", "", 0},
      {"equal points in every game", {{{2, "A"}, {2, "B"}}, {{1, "B"}, {1, "C"}}}, "", "", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<Tournament> t = BuildTournament(c.games);
    const TwoCamps camps = FindTwoCamps(*t);
    EXPECT_EQ(!c.first.empty(), camps.Found());
    EXPECT_EQ(c.first, NamesOf(*t, camps.first));
    EXPECT_EQ(c.second, NamesOf(*t, camps.second));
    if (camps.Found()) {
      EXPECT_EQ(c.game, camps.game);
    }
  }
}

}  // namespace
