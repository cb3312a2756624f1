// The rating phases against a plain model of their formulas, written as
// ordinary expressions in the order the formulas are stated, on random
// tournaments: every Real field must agree to the last bit after every
// cycle, so any reordering or fusing of an operation shows.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "rating/final_rating.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

// Recomputes the rating from plain vectors, beside the phases that work on the global tables, and
// demands equal bits from both. Start derives the reference and local values once; after that Pass
// turns local values and levels into strengths, and LevelStep turns strengths into the levels of
// the next Pass. The test drives both sides through the same sequence and compares them after each
// pass. Operand order and grouping in the expressions are part of the check: an algebraically
// equal form may round differently and fail.
struct Model {
  struct Result {
    int player;  // 0-based
    long long points;
    Real local = 0, subjective = 1;
  };
  struct Game {
    std::vector<Result> results;
    Real reference = 0, level = 1, relative = 0;
  };
  std::vector<Game> games;
  std::vector<Real> strength, previous, absolute;
  std::vector<int> played;

  // The weights rise to the middle and fall again: 1 2 2 1 for four results, 1 2 3 2 1 for five.
  // The sums are integers, so the division is the first operation that can round. Points 1, 1, 8
  // give (1 + 2 + 8) / 4 = 2.75. The caller must have ruled out a weighted sum of 0.
  void Start() {
    for (Game& g : games) {
      long long weighted = 0, weights = 0;
      const int n = static_cast<int>(g.results.size());
      for (int i = 1; i <= n; ++i) {
        const int w = i <= (n + 1) / 2 ? i : n + 1 - i;
        weighted += g.results[i - 1].points * w;
        weights += w;
      }
      g.reference = static_cast<Real>(weighted) / static_cast<Real>(weights);
      for (Result& r : g.results) r.local = static_cast<Real>(r.points) / g.reference;
    }
  }
  // Saves the old strengths before anything is replaced, since Deviation needs both. Subjective
  // levels start at 1, so the first pass averages the bare local values. The count is never 0 at
  // the division, because each player comes from a result line.
  void Pass() {
    previous = strength;
    for (size_t p = 0; p < strength.size(); ++p) absolute[p] = 0, played[p] = 0;
    for (const Game& g : games) {
      for (const Result& r : g.results) {
        absolute[r.player] = absolute[r.player] + r.local * r.subjective;
        ++played[r.player];
      }
    }
    for (size_t p = 0; p < strength.size(); ++p) strength[p] = absolute[p] / played[p];
  }
  Real Deviation() const {
    Real sum = 0;
    for (size_t p = 0; p < strength.size(); ++p) {
      const Real d = strength[p] - previous[p];
      sum = sum + d * d;
    }
    return sum;
  }
  // Reads the strengths and counts of the last Pass and changes neither; the new levels take
  // effect in the next Pass. The factor f scales the strengths so that their mean, weighted by
  // results, becomes 1.
  void LevelStep() {
    Real weighted = 0;
    int total = 0;
    for (size_t p = 0; p < strength.size(); ++p) {
      weighted = weighted + played[p] * strength[p];
      total += played[p];
    }
    const Real f = total / weighted;
    for (Game& g : games) {
      const int n = static_cast<int>(g.results.size());
      Real sum = 0, points = 0;
      for (const Result& r : g.results) sum = sum + strength[r.player];
      // The sum must be complete first, as each result takes its own player's strength out of it.
      // A player listed twice loses only one share per result. Division comes before the
      // multiplication by f.
      for (Result& r : g.results) r.subjective = (sum - strength[r.player]) / (n - 1) * f;
      g.level = sum / n * f;
      for (const Result& r : g.results) points = points + r.points;
      g.relative = points / (n * g.reference);
    }
  }
};

using RatingModel = TournamentTest;

TEST_F(RatingModel, PhasesAgreeWithThePlainFormulasToTheLastBit) {
  std::mt19937 random(118);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int playerNumber = 2 + static_cast<int>(random() % 12);
    const bool negative = round % 3 == 0;
    Model model;
    Fresh();
    const int gameNumber = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < gameNumber; ++k) {
      Model::Game game;
      std::vector<ResultLine> lines;
      const int n = 2 + static_cast<int>(random() % 9);
      for (int i = 0; i < n; ++i) {
        const int player = static_cast<int>(random() % playerNumber);
        int32_t points = static_cast<int32_t>(random() % 1000);
        if (negative) points -= 300;
        lines.push_back({points, " P" + std::to_string(player)});
        game.results.push_back({player, points});
      }
      AddGame(t(), lines);
      model.games.push_back(game);
    }
    // The model numbers players by name; the tables by first appearance.
    for (Model::Game& g : model.games) {
      for (Model::Result& r : g.results) {
        r.player = t().names.FindName(" P" + std::to_string(r.player)) - 1;
      }
    }
    model.strength.assign(t().playerCount, 0);
    model.absolute.assign(t().playerCount, 0);
    model.played.assign(t().playerCount, 0);

    auto agree = [&] {
      for (int p = 0; p < t().playerCount; ++p) {
        ASSERT_EQ(model.strength[p], t().players[p + 1]->strength) << p;
        ASSERT_EQ(model.previous[p], t().players[p + 1]->previousStrength) << p;
        ASSERT_EQ(model.absolute[p], t().players[p + 1]->absolute) << p;
        ASSERT_EQ(model.played[p], t().players[p + 1]->gamesPlayed) << p;
      }
      for (int k = 0; k < t().gameCount; ++k) {
        const Model::Game& g = model.games[k];
        ASSERT_EQ(g.reference, t().games[k + 1]->referenceValue);
        ASSERT_EQ(g.level, t().games[k + 1]->gameLevel);
        for (size_t i = 0; i < g.results.size(); ++i) {
          ASSERT_EQ(g.results[i].local, t().games[k + 1]->results[i + 1]->localValue);
          ASSERT_EQ(g.results[i].subjective, t().games[k + 1]->results[i + 1]->subjectiveLevel);
        }
      }
    };
    // Faults (a reference value or a weighted sum of 0) end a round; the
    // model would divide by 0 where the phases raise.
    if (ErrorOf([&] { ComputeReferenceValues(t()); ComputeRelativeResults(t()); })) continue;
    model.Start();
    ComputeStrengthPass(t());
    model.Pass();
    agree();
    Real deviation = 0;
    for (int cycle = 0; cycle < 6 && !FixedPointReached(t(), deviation); ++cycle) {
      ASSERT_EQ(model.Deviation(), deviation);
      if (ErrorOf([&] { ComputeLevelStep(t()); })) break;
      model.LevelStep();
      for (int k = 0; k < t().gameCount; ++k) {
        ASSERT_EQ(model.games[k].relative, t().games[k + 1]->relativeGameValue);
      }
      ComputeStrengthPass(t());
      model.Pass();
      agree();
    }
    ComputeFinalRatings(t());
    long long total = 0;
    for (int played : model.played) total += played;
    const Real mean = static_cast<Real>(total) / t().playerCount;
    for (int p = 0; p < t().playerCount; ++p) {
      const Real factor = model.played[p] / (model.played[p] + mean - 1.0L);
      ASSERT_EQ(factor, t().players[p + 1]->participationFactor);
      ASSERT_EQ(model.strength[p] * factor, t().players[p + 1]->rating);
    }
  }
}

}  // namespace
