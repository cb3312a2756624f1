#include "results_generator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kMaxPlayers = 5000;
constexpr int kMaxGames = 2000;
constexpr int kMaxResultsPerGame = 100;
constexpr int kMaxResults = 32767;
constexpr int kMaxPool = 60000;
constexpr int kMaxNameBytes = 50;       // the name as stored, blank included
constexpr int kMinNameText = 4;         // letters after the blank
constexpr int kMaxNameText = kMaxNameBytes - 1;
constexpr int kClubSize = 200;
constexpr int kGuestPercent = 2;   // of the seats not needed to seat everyone

// The engine's output is fixed by the standard; the distributions of the
// library are not, so every draw below is made from its raw 64 bits.
class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}

  // Uniform in 0..n-1, without the bias of a plain modulo.
  int Below(int n) {
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    for (;;) {
      uint64_t x = engine_();
      if (x < limit) return static_cast<int>(x % range);
    }
  }
  // Uniform in low..high.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // True with probability percent / 100.
  bool Percent(int percent) { return Below(100) < percent; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }
  }

 private:
  std::mt19937_64 engine_;
};

// Syllables of made-up German-sounding names; a few carry an umlaut or a
// sharp s in code page 437 (0x81 ü, 0x84 ä, 0x94 ö, 0xE1 ß), so that the
// reports meet them.
const char* const kSyllables[] = {
    "an",  "ber", "bach", "chen", "dor", "el",   "fen",  "ger",  "hal",
    "hei", "in",  "ja",   "kel",  "lin", "ma",   "mer",  "nor",  "ol",
    "pe",  "ra",  "ri",   "sa",   "sch", "sel",  "ta",   "ter",  "ul",
    "ve",  "wal", "wie",  "zen",  "ro",  "mi",   "lo",   "ke",   "tho",
    "m\x81l", "h\x94" "f", "k\x84s", "stra\xE1", "br\x81", "w\x84ld"};
constexpr int kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A name of exactly `length` bytes: words of syllables, each capitalised,
// with one blank between words, and never a blank at either end.
std::string NameText(Draw& draw, int length) {
  std::string text;
  int wordLength = 0;
  int wordTarget = draw.Between(4, 9);
  while (static_cast<int>(text.size()) < length) {
    if (wordLength >= wordTarget && static_cast<int>(text.size()) + 2 < length) {
      text += ' ';
      wordLength = 0;
      wordTarget = draw.Between(4, 10);
      continue;
    }
    std::string syllable = kSyllables[draw.Below(kSyllableCount)];
    if (wordLength == 0) syllable[0] = Upper(syllable[0]);
    text += syllable;
    wordLength += static_cast<int>(syllable.size());
  }
  text.resize(static_cast<std::size_t>(length));
  if (text.back() == ' ') text.back() = 'e';
  return text;
}

// Moves the values one step at a time towards the wanted sum, each inside
// low..high, visiting them in a shuffled order; false when they cannot get
// there.
bool NudgeToSum(Draw& draw, std::vector<int>& values, long wanted,
                const std::vector<int>& low, const std::vector<int>& high) {
  long sum = 0;
  for (int v : values) sum += v;
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  while (sum != wanted) {
    draw.Shuffle(order);
    bool moved = false;
    for (std::size_t i : order) {
      if (sum == wanted) break;
      if (sum < wanted && values[i] < high[i]) {
        ++values[i];
        ++sum;
        moved = true;
      } else if (sum > wanted && values[i] > low[i]) {
        --values[i];
        --sum;
        moved = true;
      }
    }
    if (!moved) return false;
  }
  return true;
}

// Stored name lengths (blank included) that add up to the pool exactly.
std::vector<int> NameLengths(Draw& draw, const TournamentShape& shape) {
  std::vector<int> text(static_cast<std::size_t>(shape.players));
  for (int& length : text) {
    // Mostly 5 to 17 letters, now and then a long one up to the limit.
    length = draw.Percent(2) ? draw.Between(25, kMaxNameText)
                             : 5 + draw.Below(5) + draw.Below(5) + draw.Below(5);
  }
  std::vector<int> low(text.size(), kMinNameText), high(text.size(), kMaxNameText);
  long wantedText = static_cast<long>(shape.namePool) - shape.players;
  NudgeToSum(draw, text, wantedText, low, high);  // ShapeProblem made it possible
  return text;
}

std::vector<std::string> MakeNames(Draw& draw, const TournamentShape& shape) {
  std::vector<int> lengths = NameLengths(draw, shape);
  std::vector<std::string> names;
  std::unordered_set<std::string> taken;
  names.reserve(lengths.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::string text = NameText(draw, lengths[i]);
    for (int attempt = 1; taken.count(text) != 0; ++attempt) {
      text = NameText(draw, lengths[i]);
      if (attempt > 20) {
        // Short names run out of fresh syllable mixes: write the number
        // into the last letters.
        std::size_t n = i + static_cast<std::size_t>(attempt);
        for (std::size_t k = text.size() - 1; k > 0 && n > 0; --k, n /= 26) {
          text[k] = static_cast<char>('a' + n % 26);
        }
      }
    }
    taken.insert(text);
    names.push_back(" " + text);  // the blank after the points belongs to it
  }
  return names;
}

// Mostly three to eight players a game; the rest between nine and the
// largest game allowed, in the proportion that gives the wanted total.
std::vector<int> GameSizes(Draw& draw, const TournamentShape& shape) {
  const int largest = std::min(kMaxResultsPerGame, shape.players);
  const double mean = static_cast<double>(shape.results) / shape.games;
  const double smallMean = 5.5;
  const double largeMean = (9 + largest) / 2.0;
  int largePercent = 0;
  if (largest > 9 && mean > smallMean) {
    largePercent = static_cast<int>(100 * (mean - smallMean) / (largeMean - smallMean) + 0.5);
    largePercent = std::clamp(largePercent, 0, 100);
  }
  std::vector<int> sizes(static_cast<std::size_t>(shape.games));
  std::vector<int> low(sizes.size()), high(sizes.size());
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    bool large = draw.Percent(largePercent);
    sizes[g] = large ? draw.Between(9, largest) : draw.Between(3, std::min(8, largest));
    low[g] = large ? 9 : 3;
    high[g] = large ? largest : std::min(8, largest);
  }
  // Keep each game in its band first; only when that cannot reach the total
  // may any game take 2 to the largest size.
  if (!NudgeToSum(draw, sizes, shape.results, low, high)) {
    std::fill(low.begin(), low.end(), 2);
    std::fill(high.begin(), high.end(), largest);
    NudgeToSum(draw, sizes, shape.results, low, high);
  }
  return sizes;
}

void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

}  // namespace

std::optional<TournamentShape> PresetShape(std::string_view name) {
  if (name == "small") return TournamentShape{120, 60, 420, DefaultNamePool(120)};
  if (name == "medium") return TournamentShape{1500, 700, 9000, DefaultNamePool(1500)};
  if (name == "maximal") {
    return TournamentShape{kMaxPlayers, kMaxGames, kMaxResults, kMaxPool};
  }
  return std::nullopt;
}

int DefaultNamePool(int players) { return std::min(kMaxPool, 12 * players); }

std::string ShapeProblem(const TournamentShape& s) {
  if (s.players < 2 || s.players > kMaxPlayers) return "players must be 2 to 5000";
  if (s.games < 1 || s.games > kMaxGames) return "games must be 1 to 2000";
  if (s.results > kMaxResults) return "at most 32767 results";
  if (s.results < s.players) return "every player needs a result: results >= players";
  const long largest = std::min(kMaxResultsPerGame, s.players);
  if (s.results < 2L * s.games) return "every game needs 2 results: results >= 2 * games";
  if (s.results > largest * s.games) {
    return "too many results for the games (at most 100 a game, each player once)";
  }
  if (s.namePool > kMaxPool) return "the name pool holds at most 60000 bytes";
  if (s.namePool < static_cast<long>(s.players) * (kMinNameText + 1) ||
      s.namePool > static_cast<long>(s.players) * kMaxNameBytes) {
    return "name pool must give every name 5 to 50 bytes";
  }
  return "";
}

std::string GenerateResults(const TournamentShape& shape, uint64_t seed) {
  Draw draw(seed);
  // Players belong to clubs of about 200 and mostly play at home, against
  // each other; a guest from anywhere takes a seat now and then. The clubs
  // differ in strength, and the few guests are all that ties their levels
  // together, so the iteration needs a few hundred cycles on the maximal
  // file, as real leagues do.
  const int clubs = std::max(1, shape.players / kClubSize);
  std::vector<int> everyone(static_cast<std::size_t>(shape.players));
  for (int p = 0; p < shape.players; ++p) everyone[static_cast<std::size_t>(p)] = p;
  draw.Shuffle(everyone);
  std::vector<std::vector<int>> members(static_cast<std::size_t>(clubs));
  for (std::size_t k = 0; k < everyone.size(); ++k) {
    members[k % members.size()].push_back(everyone[k]);
  }
  // A hidden strength of about 40 to 200 per player, bell-shaped around the
  // club's level.
  std::vector<int> strength(static_cast<std::size_t>(shape.players));
  for (const std::vector<int>& club : members) {
    int level = draw.Between(-30, 30);
    for (int p : club) {
      strength[static_cast<std::size_t>(p)] =
          40 + level + draw.Below(41) + draw.Below(41) + draw.Below(41) + draw.Below(41);
      strength[static_cast<std::size_t>(p)] = std::max(20, strength[static_cast<std::size_t>(p)]);
    }
  }
  std::vector<std::string> names = MakeNames(draw, shape);
  std::vector<int> sizes = GameSizes(draw, shape);

  // Every player plays at least once: each club's players take the first of
  // the shuffled seats of the club's games, one seat each, so no game gets a
  // player twice from them; players left over when a club runs out of seats
  // take the first free seats anywhere. The other seats go to someone not
  // yet in that game: mostly a member of the home club, half of the time
  // one of its regulars (the fifth who come most often).
  std::vector<std::vector<int>> seated(sizes.size());
  std::vector<std::vector<std::size_t>> clubSeats(members.size());
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    clubSeats[g % clubSeats.size()].insert(clubSeats[g % clubSeats.size()].end(),
                                           static_cast<std::size_t>(sizes[g]), g);
  }
  std::vector<std::size_t> freeSeats;
  std::vector<int> unseated;
  for (std::size_t c = 0; c < members.size(); ++c) {
    draw.Shuffle(clubSeats[c]);
    std::size_t k = 0;
    for (; k < clubSeats[c].size(); ++k) {
      if (k < members[c].size()) {
        seated[clubSeats[c][k]].push_back(members[c][k]);
      } else {
        freeSeats.push_back(clubSeats[c][k]);
      }
    }
    for (; k < members[c].size(); ++k) unseated.push_back(members[c][k]);
  }
  draw.Shuffle(freeSeats);
  auto absent = [&](const std::vector<int>& game, int p) {
    return std::find(game.begin(), game.end(), p) == game.end();
  };
  for (std::size_t k = 0; k < freeSeats.size(); ++k) {
    const std::size_t g = freeSeats[k];
    std::vector<int>& game = seated[g];
    if (k < unseated.size()) {
      game.push_back(unseated[k]);
      continue;
    }
    const std::vector<int>& home = members[g % members.size()];
    const int regulars = std::max<int>(1, static_cast<int>(home.size()) / 5);
    int p = -1;
    // The home club may have too few players left for this game.
    for (int attempt = 0; attempt < 64 && !draw.Percent(kGuestPercent); ++attempt) {
      int candidate = home[static_cast<std::size_t>(
          draw.Percent(50) ? draw.Below(regulars) : draw.Below(static_cast<int>(home.size())))];
      if (absent(game, candidate)) {
        p = candidate;
        break;
      }
    }
    while (p < 0 || !absent(game, p)) p = draw.Below(shape.players);
    game.push_back(p);
  }

  std::string out;
  out.reserve(static_cast<std::size_t>(shape.results) * 24 + 64 * sizes.size());
  char text[128];
  std::snprintf(text, sizeof text,
                "* Testturnier: %d Spieler, %d Partien, %d Ergebnisse, Saat %llu",
                shape.players, shape.games, shape.results,
                static_cast<unsigned long long>(seed));
  Line(out, text);
  struct Entry {
    int points;
    int tieBreak;
    int player;
  };
  std::vector<Entry> entries;
  for (std::size_t g = 0; g < seated.size(); ++g) {
    if (g % 100 == 0) {
      std::snprintf(text, sizeof text, "* Runde %zu", g / 100 + 1);
      Line(out, text);
    }
    std::snprintf(text, sizeof text, " Partie %zu (Runde %zu, Tisch %zu)", g + 1,
                  g / 100 + 1, g % 100 + 1);
    Line(out, text);
    std::snprintf(text, sizeof text, " %zu", seated[g].size());
    Line(out, text);
    // Points: strength times a luck factor of 0.5 to 2, at least 20, so
    // that no reference value is 0 and no product with a weight overflows.
    entries.clear();
    for (int p : seated[g]) {
      int luck = 50 + draw.Below(51) + draw.Below(51) + draw.Below(51);
      entries.push_back({strength[static_cast<std::size_t>(p)] * luck / 100,
                         draw.Below(1 << 20), p});
    }
    // Listed best first, as a score sheet is.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.points != b.points ? a.points > b.points : a.tieBreak < b.tieBreak;
    });
    for (const Entry& e : entries) {
      std::snprintf(text, sizeof text, " %d", e.points);
      out += text;
      Line(out, names[static_cast<std::size_t>(e.player)]);
    }
  }
  return out;
}
