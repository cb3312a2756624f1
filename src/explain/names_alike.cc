#include "explain/names_alike.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

// The smallest name compared, and the smallest word in which a letter may
// be doubled, written once or swapped: "Ana" and "Anna", "II" and "III",
// "AB" and "BA" are different names.
constexpr int kMinLetters = 4;
constexpr int kMinWordLetters = 3;

// One name as the rules compare it: case folded in NFC, without blanks
// before and after, every run of blanks and tabs inside as one blank; and
// its characters as the reader sees them (grapheme clusters), each marked
// whether it is a letter.
struct Spelling {
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> units;  // start and length in text
  std::vector<bool> isLetter;
  std::string bare;        // text without blanks: equal for names that differ in case and blanks only
  std::string unhyphened;  // bare without hyphens
  int letters = 0;
};

void Decode(std::string_view text, std::vector<uint32_t>& points, std::vector<std::size_t>& at) {
  points.clear();
  at.clear();
  for (std::size_t i = 0; i < text.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(text, i, codePoint);
    points.push_back(length > 0 ? codePoint : 0xFFFD);
    at.push_back(i);
    i += length > 0 ? length : 1;
  }
  at.push_back(text.size());
}

Spelling SpellingOf(std::string_view name) {
  std::string collapsed;
  bool blank = false;
  for (char c : name) {
    if (c == ' ' || c == '\t') {
      blank = !collapsed.empty();
      continue;
    }
    if (blank) collapsed += ' ';
    blank = false;
    collapsed += c;
  }
  Spelling spelling;
  FoldCaseInto(collapsed, spelling.text);
  NormalizeToNfc(spelling.text);
  static std::vector<uint32_t> points;
  static std::vector<std::size_t> at;
  Decode(spelling.text, points, at);
  int32_t state = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i + 1 == points.size() || GraphemeBreakBetween(points[i], points[i + 1], state)) {
      const bool letter = IsLetter(points[start]);
      spelling.units.push_back({at[start], at[i + 1] - at[start]});
      spelling.isLetter.push_back(letter);
      spelling.letters += letter ? 1 : 0;
      start = i + 1;
    }
  }
  for (char c : spelling.text) {
    if (c == ' ') continue;
    spelling.bare += c;
    if (c != '-') spelling.unhyphened += c;
  }
  return spelling;
}

// The number of letters of the word (a run of letters) that holds unit i.
int WordLetters(const Spelling& spelling, std::size_t i) {
  std::size_t begin = i;
  std::size_t end = i + 1;
  while (begin > 0 && spelling.isLetter[begin - 1]) --begin;
  while (end < spelling.units.size() && spelling.isLetter[end]) ++end;
  return static_cast<int>(end - begin);
}

std::string_view Unit(const Spelling& spelling, std::size_t i) {
  return std::string_view(spelling.text).substr(spelling.units[i].first, spelling.units[i].second);
}

// The spelling with unit `skip` left out, or units `swapAt` and the one
// after it swapped.
std::string Joined(const Spelling& spelling, std::size_t skip, std::size_t swapAt) {
  std::string out;
  out.reserve(spelling.text.size());
  for (std::size_t i = 0; i < spelling.units.size(); ++i) {
    if (i == skip) continue;
    if (i == swapAt) {
      out += Unit(spelling, i + 1);
      out += Unit(spelling, i);
      ++i;
      continue;
    }
    out += Unit(spelling, i);
  }
  return out;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

class Finder {
 public:
  Finder(const std::vector<std::string>& names, const std::vector<int>& games) : games_(games) {
    spellings_.reserve(names.size());
    for (const std::string& name : names) spellings_.push_back(SpellingOf(name));
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
      if (spellings_[i].letters < kMinLetters) continue;
      Keep(byText_, spellings_[i].text, i);
      Keep(byUnhyphened_, spellings_[i].unhyphened, i);
    }
  }

  std::vector<SpellingsAlike> Find() {
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
      const Spelling& spelling = spellings_[i];
      if (spelling.letters < kMinLetters) continue;
      Offer(i, Best(byUnhyphened_, spelling.unhyphened), SpellingDifference::kHyphenOrBlank);
      OfferNameOrder(i);
      OfferLetters(i);
    }
    std::sort(found_.begin(), found_.end(), [](const SpellingsAlike& a, const SpellingsAlike& b) {
      return a.rarer != b.rarer ? a.rarer < b.rarer : a.other < b.other;
    });
    return found_;
  }

 private:
  using Index = std::unordered_map<std::string_view, std::size_t>;

  // Each key keeps the name of most games, the first of them on a tie.
  void Keep(Index& index, std::string_view key, std::size_t i) {
    const auto [place, added] = index.try_emplace(key, i);
    if (!added && games_[i] > games_[place->second]) place->second = i;
  }

  static std::size_t Best(const Index& index, std::string_view key) {
    const auto place = index.find(key);
    return place == index.end() ? kNone : place->second;
  }

  // "Müller, Jürgen": the words after the comma before those in front of
  // it, hyphens and blanks aside.
  void OfferNameOrder(std::size_t i) {
    const std::string& text = spellings_[i].text;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return;
    const std::string_view surname = Trimmed(std::string_view(text).substr(0, comma));
    const std::string_view given = Trimmed(std::string_view(text).substr(comma + 1));
    if (surname.empty() || given.empty()) return;
    std::string key;
    for (char c : std::string(given) + std::string(surname)) {
      if (c != ' ' && c != '-') key += c;
    }
    Offer(i, Best(byUnhyphened_, key), SpellingDifference::kNameOrder);
  }

  // The names that one letter fewer (the last of a double letter) or two
  // neighbouring letters swapped make of this one: n - 1 look-ups at most.
  void OfferLetters(std::size_t i) {
    const Spelling& spelling = spellings_[i];
    const std::size_t units = spelling.units.size();
    for (std::size_t j = 0; j < units; ++j) {
      if (!spelling.isLetter[j]) continue;
      const bool lastOfRun = j > 0 && Unit(spelling, j) == Unit(spelling, j - 1) &&
                             (j + 1 == units || Unit(spelling, j + 1) != Unit(spelling, j));
      if (lastOfRun && WordLetters(spelling, j) - 1 >= kMinWordLetters &&
          spelling.letters - 1 >= kMinLetters) {
        Offer(i, Best(byText_, Joined(spelling, j, kNone)), SpellingDifference::kDoubledLetter);
      }
      if (j + 1 < units && spelling.isLetter[j + 1] && Unit(spelling, j) != Unit(spelling, j + 1) &&
          WordLetters(spelling, j) >= kMinWordLetters) {
        Offer(i, Best(byText_, Joined(spelling, kNone, j)), SpellingDifference::kSwappedLetters);
      }
    }
  }

  // A pair of i and the name j found from it (kDoubledLetter: i has the
  // letter twice); told at the rarer of the two.
  void Offer(std::size_t i, std::size_t j, SpellingDifference difference) {
    if (j == kNone || j == i || games_[i] == games_[j]) return;
    if (spellings_[i].bare == spellings_[j].bare) return;
    const bool iRarer = games_[i] < games_[j];
    const std::size_t rarer = iRarer ? i : j;
    const std::size_t other = iRarer ? j : i;
    if (difference == SpellingDifference::kDoubledLetter && !iRarer) {
      difference = SpellingDifference::kSingleLetter;
    }
    if (!told_.insert({std::min(i, j), std::max(i, j)}).second) return;
    found_.push_back({rarer, other, difference});
  }

  struct PairHash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& pair) const {
      return std::hash<std::size_t>()(pair.first * 1000003u + pair.second);
    }
  };

  const std::vector<int>& games_;
  std::vector<Spelling> spellings_;
  Index byText_;
  Index byUnhyphened_;
  std::unordered_set<std::pair<std::size_t, std::size_t>, PairHash> told_;
  std::vector<SpellingsAlike> found_;
};

// The general category and bidirectional class of utf8proc, by which the
// characters that look like a blank or like nothing are found.
bool IsInvisibleFormat(char32_t character) {
  const utf8proc_property_t* property =
      utf8proc_get_property(static_cast<utf8proc_int32_t>(character));
  // Format characters of no direction that stand alone between clusters:
  // U+200B, U+2060, U+FEFF, U+00AD; not the joiners, which belong to the
  // cluster before them (Indic and Arabic letters, emoji), nor the tags.
  return property->category == UTF8PROC_CATEGORY_CF &&
         property->bidi_class == UTF8PROC_BIDI_CLASS_BN &&
         property->boundclass == UTF8PROC_BOUNDCLASS_CONTROL;
}

Diagnostics& Out() { return TheDiagnostics(); }

void Warn(std::size_t offset, std::string text) {
  HandOverResultsFile();
  Out().Warning(offset, std::move(text));
}

std::string LineNumber(std::size_t offset) {
  return NumberText(static_cast<long long>(LineOf(offset)));
}

std::string CodePoint(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

// The number of games that each player stands in, a game counted once.
std::vector<int> GamesOfPlayers() {
  std::vector<int> count(static_cast<std::size_t>(playerCount) + 1, 0);
  std::vector<int> lastGame(static_cast<std::size_t>(playerCount) + 1, 0);
  for (int k = 1; k <= gameCount; ++k) {
    const GameRecord& game = *games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const std::size_t n = static_cast<std::size_t>(game.results[i]->playerId);
      if (lastGame[n] == k) continue;
      lastGame[n] = k;
      ++count[n];
    }
  }
  return count;
}

std::string InGames(int count) {
  return NumberText(count) + (count == 1 ? " Partie" : " Partien");
}

const char* DifferenceText(SpellingDifference difference) {
  switch (difference) {
    case SpellingDifference::kHyphenOrBlank: return "durch Bindestriche oder Leerzeichen";
    case SpellingDifference::kNameOrder: return "in der Reihenfolge von Nach- und Vorname";
    case SpellingDifference::kDoubledLetter: return "durch einen doppelt geschriebenen Buchstaben";
    case SpellingDifference::kSingleLetter: return "durch einen einfach geschriebenen Doppelbuchstaben";
    case SpellingDifference::kSwappedLetters: return "durch zwei vertauschte benachbarte Buchstaben";
  }
  return "";
}

}  // namespace

std::vector<SpellingsAlike> FindSpellingsAlike(const std::vector<std::string>& names,
                                               const std::vector<int>& games) {
  Finder finder(names, games);
  return finder.Find();
}

char32_t FirstInvisibleCharacter(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(name, at, codePoint);
    at += length > 0 ? length : 1;
    if (codePoint < 0x80 || length == 0) continue;
    if (IsSpaceLike(codePoint) || IsInvisibleFormat(codePoint)) return codePoint;
  }
  return 0;
}

bool IsSpaceLike(char32_t character) {
  if (character == ' ') return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(character))) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return true;
    default: return false;
  }
}

void WarnAboutInvisibleCharacters(const std::vector<std::string>& names) {
  // Per name its key: case folded without blanks, tabs and the characters
  // FirstInvisibleCharacter finds.
  std::vector<std::size_t> holding;
  std::vector<std::string> keys(names.size());
  std::string bare;
  for (std::size_t n = 1; n < names.size(); ++n) {
    if (FirstInvisibleCharacter(names[n]) != 0) holding.push_back(n);
    bare.clear();
    for (std::size_t at = 0; at < names[n].size();) {
      uint32_t codePoint = 0;
      const std::size_t length = Utf8Sequence(names[n], at, codePoint);
      const std::size_t step = length > 0 ? length : 1;
      const bool drop = codePoint == ' ' || codePoint == '\t' ||
                        (length > 1 && (IsSpaceLike(codePoint) || IsInvisibleFormat(codePoint)));
      if (!drop) bare.append(names[n], at, step);
      at += step;
    }
    FoldCaseInto(bare, keys[n]);
  }
  if (holding.empty()) return;
  // Per key: its first name without such a character, and its first two
  // names.
  struct Key {
    std::size_t plain = 0;
    std::size_t first = 0;
    std::size_t second = 0;
  };
  std::unordered_map<std::string_view, Key> byKey;
  for (std::size_t n = 1; n < names.size(); ++n) {
    Key& key = byKey[keys[n]];
    if (key.first == 0) {
      key.first = n;
    } else if (key.second == 0) {
      key.second = n;
    }
    if (key.plain == 0 && FirstInvisibleCharacter(names[n]) == 0) key.plain = n;
  }
  for (std::size_t n : holding) {
    const char32_t character = FirstInvisibleCharacter(names[n]);
    const bool space = IsSpaceLike(character);
    const std::string what = (space ? "das besondere Leerzeichen " : "das unsichtbare Zeichen ") +
                             CodePoint(character);
    const std::string remedy = space ? "es durch ein gewöhnliches Leerzeichen ersetzen"
                                     : "es löschen";
    const int number = static_cast<int>(n);
    const std::string_view name = nameTable.GetName(number);
    const Key& key = byKey[keys[n]];
    const std::size_t like = key.plain != 0 ? key.plain : key.first != n ? key.first : key.second;
    if (like != 0) {
      Warn(NameFirstAt(number),
           "Der Name " + Quoted(name) + " sieht aus wie " +
               Quoted(nameTable.GetName(static_cast<int>(like))) + " (Zeile " +
               LineNumber(NameFirstAt(static_cast<int>(like))) + "), enthält aber " + what +
               " und gilt deshalb als anderer Spieler; Abhilfe: " + remedy + ".");
    } else if (CharacterWidth(character) < 2) {
      Warn(NameFirstAt(number),
           "Der Name " + Quoted(name) + " enthält " + what +
               (space ? ", das wie ein gewöhnliches aussieht" : ", das man nicht sieht") +
               ", aber beim Vergleich der Namen als eigenes Zeichen zählt; Abhilfe: " + remedy +
               ".");
    }
  }
}

void WarnAboutSpellingsAlike(const std::vector<std::string>& names) {
  if (playerCount < 2) return;
  const std::vector<int> count = GamesOfPlayers();
  for (const SpellingsAlike& pair : FindSpellingsAlike(names, count)) {
    const int rarer = static_cast<int>(pair.rarer);
    const int other = static_cast<int>(pair.other);
    Warn(NameFirstAt(rarer),
         "Der Name " + Quoted(nameTable.GetName(rarer)) + " (in " + InGames(count[pair.rarer]) +
             ") unterscheidet sich von " + Quoted(nameTable.GetName(other)) + " (Zeile " +
             LineNumber(NameFirstAt(other)) + ", in " + InGames(count[pair.other]) + ") nur " +
             DifferenceText(pair.difference) +
             "; beide gelten als verschiedene Spieler – ist derselbe gemeint, den Namen "
             "überall gleich schreiben.");
  }
}
