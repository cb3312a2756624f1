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

#include "base/code_page.h"
#include "base/diagnostics.h"
#include "base/held_text.h"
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

// One character as the rules compare it: its place in the spelling's text
// and whether it is a letter.
struct Unit {
  uint16_t start;
  uint16_t length;
  bool letter;
};

// One name as the rules compare it: case folded in NFC, without blanks
// before and after, every run of blanks and tabs inside as one blank; and
// its characters as the reader sees them (grapheme clusters).
struct Spelling {
  std::string text;
  std::vector<Unit> units;
  int letters = 0;
};

// A polynomial hash of bytes, so that the hash of a text with one
// character left out or two swapped is formed from the hashes of its parts
// without building it: H(ab) = H(a) * kBase^|b| + H(b). A text found by
// its hash is compared in full before it counts.
constexpr uint64_t kBase = 1000003;

uint64_t HashAppend(uint64_t hash, std::string_view bytes) {
  for (char c : bytes) hash = hash * kBase + static_cast<unsigned char>(c);
  return hash;
}

// kBase to the powers 0 to kLongest - 1; a spelling is at most 50
// characters, each folded to a few code points of at most 4 bytes.
constexpr std::size_t kLongest = 1024;

struct Powers {
  uint64_t of[kLongest];
  Powers() {
    of[0] = 1;
    for (std::size_t n = 1; n < kLongest; ++n) of[n] = of[n - 1] * kBase;
  }
};

uint64_t Power(std::size_t n) {
  static const Powers powers;
  return powers.of[n];
}

// What a character of the Basic Multilingual Plane becomes, case folded
// in NFC, when it and that are characters that stay in NFC wherever they
// stand and that the grapheme rules always part from their neighbours
// (class Other: no mark, joiner, jamo, emoji or control): then each is a
// cluster of its own and the folded name is the folded characters side by
// side, with no normalisation of the whole. Found once per character and
// kept in 16 bytes, a page of the table touched only for the characters
// that a run's names hold.
struct Folded {
  uint8_t state;       // 0 not known yet, 1 simple, 2 not simple
  uint8_t parts;       // characters of the folded form, 1 to 3
  uint8_t letters;     // bit k: character k of the folded form is a letter
  uint8_t partSize[3];  // their bytes
  char text[10];       // the folded form, partSize's sum of bytes
};

constexpr uint32_t kSimpleBelow = 0x10000;

bool StandsAlone(uint32_t codePoint) {
  return StaysInNfc(codePoint) &&
         utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->boundclass ==
             UTF8PROC_BOUNDCLASS_OTHER;
}

const Folded& FoldedCharacter(uint32_t codePoint) {
  static Folded table[kSimpleBelow];
  Folded& folded = table[codePoint];
  if (folded.state != 0) return folded;
  folded.state = 2;
  if (!StandsAlone(codePoint)) return folded;
  std::string character;
  AppendUtf8(character, codePoint);
  std::string text;
  FoldCaseInto(character, text);
  NormalizeToNfc(text);
  if (text.size() > sizeof folded.text) return folded;
  uint8_t parts = 0;
  for (std::size_t at = 0; at < text.size();) {
    uint32_t c = 0;
    const std::size_t length = Utf8Sequence(text, at, c);
    if (length == 0 || parts == 3 || c >= kSimpleBelow || !StandsAlone(c)) return folded;
    if (IsLetter(c)) folded.letters = static_cast<uint8_t>(folded.letters | (1u << parts));
    folded.partSize[parts++] = static_cast<uint8_t>(length);
    at += length;
  }
  if (parts == 0) return folded;
  folded.parts = parts;
  std::copy(text.begin(), text.end(), folded.text);
  folded.state = 1;
  return folded;
}

// The name with blanks and tabs outside dropped and inside as one blank.
void Collapsed(std::string_view name, std::string& collapsed) {
  collapsed.clear();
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
}

// A name of characters that fold simply (FoldedCharacter): character by
// character. False, and nothing filled, for any other name.
bool SpellSimply(std::string_view collapsed, Spelling& spelling) {
  for (std::size_t at = 0; at < collapsed.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(collapsed, at, codePoint);
    const Folded* folded =
        length > 0 && codePoint < kSimpleBelow ? &FoldedCharacter(codePoint) : nullptr;
    if (folded == nullptr || folded->state != 1) {
      spelling.text.clear();
      spelling.units.clear();
      spelling.letters = 0;
      return false;
    }
    // A folded character of several (ß to ss) is as many units.
    std::size_t from = 0;
    for (uint8_t part = 0; part < folded->parts; ++part) {
      const bool letter = (folded->letters >> part) & 1u;
      spelling.units.push_back({static_cast<uint16_t>(spelling.text.size()),
                                folded->partSize[part], letter});
      spelling.text.append(folded->text + from, folded->partSize[part]);
      spelling.letters += letter ? 1 : 0;
      from += folded->partSize[part];
    }
    at += length;
  }
  return true;
}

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

// The spelling of a name, into `spelling` (its room kept from the name
// before).
void SpellingOf(std::string_view name, Spelling& spelling) {
  static std::string collapsed;
  Collapsed(name, collapsed);
  spelling.text.clear();
  spelling.units.clear();
  spelling.letters = 0;
  if (!SpellSimply(collapsed, spelling)) {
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
        spelling.units.push_back({static_cast<uint16_t>(at[start]),
                                  static_cast<uint16_t>(at[i + 1] - at[start]), letter});
        spelling.letters += letter ? 1 : 0;
        start = i + 1;
      }
    }
  }
}

// The text without blanks, or without blanks and hyphens.
std::string Without(std::string_view text, bool hyphens) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && !(hyphens && c == '-')) out += c;
  }
  return out;
}

// Per unit, the number of letters of the word (a run of letters) that
// holds it; 0 for a unit that is no letter.
void WordLetters(const Spelling& spelling, std::vector<int>& letters) {
  const std::size_t count = spelling.units.size();
  letters.assign(count, 0);
  for (std::size_t begin = 0; begin < count;) {
    std::size_t end = begin;
    while (end < count && spelling.units[end].letter) ++end;
    for (std::size_t i = begin; i < end; ++i) letters[i] = static_cast<int>(end - begin);
    begin = end == begin ? end + 1 : end;
  }
}

std::string_view UnitText(const Spelling& spelling, std::size_t i) {
  return std::string_view(spelling.text).substr(spelling.units[i].start, spelling.units[i].length);
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The spelling with unit `skip` left out, or units `swapAt` and the one
// after it swapped.
std::string Joined(const Spelling& spelling, std::size_t skip, std::size_t swapAt) {
  std::string out;
  out.reserve(spelling.text.size());
  for (std::size_t i = 0; i < spelling.units.size(); ++i) {
    if (i == skip) continue;
    if (i == swapAt) {
      out += UnitText(spelling, i + 1);
      out += UnitText(spelling, i);
      ++i;
      continue;
    }
    out += UnitText(spelling, i);
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Names by the hash of a key, open addressing: each hash keeps the name of
// most games, the first of them on a tie. A slot holds the name's number
// alone (4 bytes); the hash it stands for is the name's key hash, kept once
// per name.
class HashIndex {
 public:
  HashIndex(std::size_t names, const std::vector<uint64_t>& keys) : keys_(keys) {
    std::size_t size = 16;
    while (size < 2 * names) size *= 2;
    slots_.assign(size, kEmpty);
  }

  template <class Better>
  void Keep(uint64_t hash, std::size_t i, Better better) {
    for (std::size_t at = Start(hash);; at = (at + 1) & (slots_.size() - 1)) {
      uint32_t& slot = slots_[at];
      if (slot == kEmpty) {
        slot = static_cast<uint32_t>(i);
        return;
      }
      if (keys_[slot] == hash) {
        if (better(i, slot)) slot = static_cast<uint32_t>(i);
        return;
      }
    }
  }

  std::size_t Find(uint64_t hash) const {
    for (std::size_t at = Start(hash);; at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t slot = slots_[at];
      if (slot == kEmpty) return kNone;
      if (keys_[slot] == hash) return slot;
    }
  }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  std::size_t Start(uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> 40) & (slots_.size() - 1);
  }
  const std::vector<uint64_t>& keys_;
  std::vector<uint32_t> slots_;
};

// The spellings of all names in one pool: their texts side by side, and
// per character (unit) of each its length and whether it is a letter, in
// one byte; each name's share by where it begins. A name with a character
// of more than 127 bytes (a letter under many marks) keeps no units: they
// are formed again from its name when they are needed.
class Spellings {
 public:
  explicit Spellings(const std::vector<std::string>& names) {
    // Room for about what the spellings take, made once: a spelling has
    // at most as many characters as its name has bytes, and folding seldom
    // makes a name longer, so the pools are not grown (and copied) step by
    // step to twice their size.
    std::size_t bytes = 0;
    for (const std::string& name : names) bytes += name.size();
    text_.reserve(bytes + bytes / 16);
    units_.reserve(bytes);
    textStart_.reserve(names.size() + 1);
    unitStart_.reserve(names.size() + 1);
    letters_.reserve(names.size());
    Spelling spelling;
    for (const std::string& name : names) {
      SpellingOf(name, spelling);
      textStart_.push_back(static_cast<uint32_t>(text_.size()));
      unitStart_.push_back(static_cast<uint32_t>(units_.size()));
      text_ += spelling.text;
      bool kept = true;
      for (const Unit& unit : spelling.units) kept = kept && unit.length <= kMaxLength;
      if (kept) {
        for (const Unit& unit : spelling.units) {
          units_.push_back(static_cast<uint8_t>(unit.length | (unit.letter ? kLetterBit : 0)));
        }
      }
      letters_.push_back(static_cast<uint16_t>(spelling.letters | (kept ? 0 : kNotKept)));
    }
    textStart_.push_back(static_cast<uint32_t>(text_.size()));
    unitStart_.push_back(static_cast<uint32_t>(units_.size()));
  }

  std::size_t size() const { return letters_.size(); }
  std::string_view Text(std::size_t i) const {
    return std::string_view(text_).substr(textStart_[i], textStart_[i + 1] - textStart_[i]);
  }
  int Letters(std::size_t i) const { return letters_[i] & ~kNotKept; }

  // Name i's units as Unit values, into `units`; false when they are not
  // kept.
  bool UnitsOf(std::size_t i, std::vector<Unit>& units) const {
    units.clear();
    if ((letters_[i] & kNotKept) != 0) return false;
    std::size_t start = 0;
    for (std::size_t u = unitStart_[i]; u < unitStart_[i + 1]; ++u) {
      const std::size_t length = units_[u] & kMaxLength;
      units.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(length),
                       (units_[u] & kLetterBit) != 0});
      start += length;
    }
    return true;
  }

 private:
  static constexpr uint8_t kLetterBit = 0x80;
  static constexpr uint8_t kMaxLength = 0x7F;
  static constexpr uint16_t kNotKept = 0x8000;  // a spelling has at most kLongest letters
  std::string text_;
  std::vector<uint8_t> units_;
  std::vector<uint32_t> textStart_;
  std::vector<uint32_t> unitStart_;
  std::vector<uint16_t> letters_;
};

int CommasOf(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), ','));
}

uint64_t UnhyphenedHash(std::string_view text) {
  uint64_t hash = 0;
  for (char c : text) {
    if (c != ' ' && c != '-') hash = hash * kBase + static_cast<unsigned char>(c);
  }
  return hash;
}

// The rules in two passes, each with the one index it looks names up in,
// made before it and given back after it: the hyphen and name-order rules
// by the text without hyphens and blanks, the letter rules by the text.
// A pair meets at most one rule (the rules differ in the letters, the
// hyphens or the comma they change), so the passes find what one pass
// over all rules would, and the pairs are sorted at the end.
class Finder {
 public:
  Finder(const std::vector<std::string>& names, const std::vector<int>& games)
      : names_(names), games_(games), spellings_(names) {}

  std::vector<SpellingsAlike> Find() {
    const std::size_t count = spellings_.size();
    // Among the names of one key the text of most games is kept; for the
    // hyphen rule, a name of another text than the kept one may win only
    // by more games.
    auto better = [&](std::size_t i, std::size_t kept) { return games_[i] > games_[kept]; };
    {
      std::vector<uint64_t> keys(count);
      for (std::size_t i = 0; i < count; ++i) keys[i] = UnhyphenedHash(spellings_.Text(i));
      HashIndex byUnhyphened(count, keys);
      for (std::size_t i = 0; i < count; ++i) {
        if (spellings_.Letters(i) >= kMinLetters) byUnhyphened.Keep(keys[i], i, better);
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (spellings_.Letters(i) < kMinLetters) continue;
        const std::string_view text = spellings_.Text(i);
        const std::size_t hyphened = byUnhyphened.Find(keys[i]);
        if (hyphened != kNone && hyphened != i &&
            Without(spellings_.Text(hyphened), true) == Without(text, true)) {
          Offer(i, hyphened, SpellingDifference::kHyphenOrBlank);
        }
        OfferNameOrder(i, byUnhyphened);
      }
    }
    {
      std::vector<uint64_t> keys(count);
      for (std::size_t i = 0; i < count; ++i) keys[i] = HashAppend(0, spellings_.Text(i));
      HashIndex byText(count, keys);
      for (std::size_t i = 0; i < count; ++i) {
        if (spellings_.Letters(i) >= kMinLetters) byText.Keep(keys[i], i, better);
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (spellings_.Letters(i) >= kMinLetters) OfferLetters(i, byText);
      }
    }
    std::sort(found_.begin(), found_.end(), [](const SpellingsAlike& a, const SpellingsAlike& b) {
      return a.rarer != b.rarer ? a.rarer < b.rarer : a.other < b.other;
    });
    return found_;
  }

 private:
  // "Müller, Jürgen": the words after the comma before those in front of
  // it, hyphens and blanks aside.
  void OfferNameOrder(std::size_t i, const HashIndex& byUnhyphened) {
    const std::string_view text = spellings_.Text(i);
    if (CommasOf(text) != 1) return;
    const std::size_t comma = text.find(',');
    const std::string_view surname = Trimmed(text.substr(0, comma));
    const std::string_view given = Trimmed(text.substr(comma + 1));
    if (surname.empty() || given.empty()) return;
    const std::string key = Without(given, true) + Without(surname, true);
    const std::size_t j = byUnhyphened.Find(HashAppend(0, key));
    if (j != kNone && Without(spellings_.Text(j), true) == key) {
      Offer(i, j, SpellingDifference::kNameOrder);
    }
  }

  // The names that one letter fewer (the last of a double letter) or two
  // neighbouring letters swapped make of this one: n - 1 look-ups at most,
  // each by a hash formed from the prefix hashes of the text.
  void OfferLetters(std::size_t i, const HashIndex& byText) {
    if (spellings_.UnitsOf(i, spelling_.units)) {
      spelling_.text.assign(spellings_.Text(i));
      spelling_.letters = spellings_.Letters(i);
    } else {
      SpellingOf(names_[i], spelling_);
    }
    const Spelling& spelling = spelling_;
    const std::vector<Unit>& units = spelling.units;
    const std::string_view text = spelling.text;
    prefix_.assign(1, 0);
    for (char c : text) prefix_.push_back(prefix_.back() * kBase + static_cast<unsigned char>(c));
    const std::size_t size = text.size();
    if (size >= kLongest) return;
    WordLetters(spelling, wordLetters_);
    // The hash of text[from, to).
    auto part = [&](std::size_t from, std::size_t to) {
      return prefix_[to] - prefix_[from] * Power(to - from);
    };
    for (std::size_t j = 0; j < units.size(); ++j) {
      if (!units[j].letter) continue;
      const std::size_t begin = units[j].start;
      const std::size_t end = begin + units[j].length;
      const bool lastOfRun = j > 0 && UnitText(spelling, j) == UnitText(spelling, j - 1) &&
                             (j + 1 == units.size() ||
                              UnitText(spelling, j + 1) != UnitText(spelling, j));
      if (lastOfRun && wordLetters_[j] - 1 >= kMinWordLetters &&
          spelling.letters - 1 >= kMinLetters) {
        const uint64_t hash = prefix_[begin] * Power(size - end) + part(end, size);
        OfferVariant(i, byText, hash, j, kNone, SpellingDifference::kDoubledLetter);
      }
      if (j + 1 < units.size() && units[j + 1].letter &&
          UnitText(spelling, j) != UnitText(spelling, j + 1) &&
          wordLetters_[j] >= kMinWordLetters) {
        const std::size_t after = end + units[j + 1].length;
        uint64_t hash = prefix_[begin];
        hash = hash * Power(after - end) + part(end, after);
        hash = hash * Power(end - begin) + part(begin, end);
        hash = hash * Power(size - after) + part(after, size);
        OfferVariant(i, byText, hash, kNone, j, SpellingDifference::kSwappedLetters);
      }
    }
  }

  void OfferVariant(std::size_t i, const HashIndex& byText, uint64_t hash, std::size_t skip,
                    std::size_t swapAt, SpellingDifference difference) {
    const std::size_t j = byText.Find(hash);
    if (j == kNone || spellings_.Text(j) != Joined(spelling_, skip, swapAt)) return;
    Offer(i, j, difference);
  }

  // A pair of i and the name j found from it (kDoubledLetter: i has the
  // letter twice); told at the rarer of the two.
  void Offer(std::size_t i, std::size_t j, SpellingDifference difference) {
    if (j == i || games_[i] == games_[j]) return;
    if (Without(spellings_.Text(i), false) == Without(spellings_.Text(j), false)) return;
    const bool iRarer = games_[i] < games_[j];
    const std::size_t rarer = iRarer ? i : j;
    const std::size_t other = iRarer ? j : i;
    if (difference == SpellingDifference::kDoubledLetter && !iRarer) {
      difference = SpellingDifference::kSingleLetter;
    }
    const uint64_t pair = (static_cast<uint64_t>(std::min(i, j)) << 32) | std::max(i, j);
    if (!toldOf_.insert(pair).second) return;
    found_.push_back({rarer, other, difference});
  }

  const std::vector<std::string>& names_;
  const std::vector<int>& games_;
  const Spellings spellings_;
  Spelling spelling_;  // the name whose letters are changed, units apart
  std::vector<uint64_t> prefix_;
  std::vector<int> wordLetters_;
  std::unordered_set<uint64_t> toldOf_;  // the pairs told, the smaller index first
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

void Warn(const ResultsFile& f, std::size_t offset, std::string text) {
    f.out.Warning(offset, std::move(text));
}

std::string LineNumber(const ResultsFile& f, std::size_t offset) {
  return NumberText(static_cast<long long>(f.LineOf(offset)));
}

std::string CodePoint(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

// The number of games that each player stands in, a game counted once.
std::vector<int> GamesOfPlayers(const ResultsFile& f) {
  std::vector<int> count(static_cast<std::size_t>(f.tournament.playerCount) + 1, 0);
  std::vector<int> lastGame(static_cast<std::size_t>(f.tournament.playerCount) + 1, 0);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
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
    case SpellingDifference::kSingleLetter:
      return "durch einen einfach geschriebenen Doppelbuchstaben";
    case SpellingDifference::kSwappedLetters:
      return "durch zwei vertauschte benachbarte Buchstaben";
  }
  return "";
}

}  // namespace

std::vector<std::string> NamesInUtf8(const ResultsFile& f) {
  std::vector<std::string> names(static_cast<std::size_t>(f.tournament.playerCount) + 1);
  for (int n = 1; n <= f.tournament.playerCount; ++n) {
    const std::string_view name = f.tournament.names.GetName(n);
    std::string& text = names[static_cast<std::size_t>(n)];
    if (f.Encoding() == TextEncoding::kUtf8) {
      text.assign(name);
    } else {
      text = CodePage437ToUtf8(name);
    }
  }
  return names;
}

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

void WarnAboutInvisibleCharacters(const ResultsFile& f, const std::vector<std::string>& names) {
  // Per name its key: case folded without blanks, tabs and the characters
  // FirstInvisibleCharacter finds.
  std::vector<std::size_t> holding;
  for (std::size_t n = 1; n < names.size(); ++n) {
    if (FirstInvisibleCharacter(names[n]) != 0) holding.push_back(n);
  }
  if (holding.empty()) return;
  std::vector<std::string> keys(names.size());
  std::string bare;
  for (std::size_t n = 1; n < names.size(); ++n) {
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
    const std::string_view name = f.tournament.names.GetName(number);
    const Key& key = byKey[keys[n]];
    const std::size_t like = key.plain != 0 ? key.plain : key.first != n ? key.first : key.second;
    if (like != 0) {
      Warn(f, NameFirstAt(f, number),
           "Der Name " + f.Quoted(name) + " sieht aus wie " +
               f.Quoted(f.tournament.names.GetName(static_cast<int>(like))) + " (Zeile " +
               LineNumber(f, NameFirstAt(f, static_cast<int>(like))) + "), enthält aber " + what +
               " und gilt deshalb als anderer Spieler; Abhilfe: " + remedy + ".");
    } else if (CharacterWidth(character) < 2) {
      Warn(f, NameFirstAt(f, number),
           "Der Name " + f.Quoted(name) + " enthält " + what +
               (space ? ", das wie ein gewöhnliches aussieht" : ", das man nicht sieht") +
               ", aber beim Vergleich der Namen als eigenes Zeichen zählt; Abhilfe: " + remedy +
               ".");
    }
  }
}

void WarnAboutSpellingsAlike(const ResultsFile& f, const std::vector<std::string>& names) {
  if (f.tournament.playerCount < 2) return;
  const std::vector<int> count = GamesOfPlayers(f);
  for (const SpellingsAlike& pair : FindSpellingsAlike(names, count)) {
    const int rarer = static_cast<int>(pair.rarer);
    const int other = static_cast<int>(pair.other);
    Warn(f, NameFirstAt(f, rarer),
         "Der Name " + f.Quoted(f.tournament.names.GetName(rarer)) + " (in " + InGames(count[pair.rarer]) +
             ") unterscheidet sich von " + f.Quoted(f.tournament.names.GetName(other)) + " (Zeile " +
             LineNumber(f, NameFirstAt(f, other)) + ", in " + InGames(count[pair.other]) + ") nur " +
             DifferenceText(pair.difference) +
             "; beide gelten als verschiedene Spieler – ist derselbe gemeint, den Namen "
             "überall gleich schreiben.");
  }
}
