#include "explain/names_alike_by_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/diagnostics.h"
#include "base/held_text.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/tables.h"
#include "explain/encoding_warnings.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

// A letter in lower case: ASCII, and the umlauts of code page 437.
char FoldedCase(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 32);
  if (byte < 0x80) return c;
  switch (byte) {
    case CodePage437Byte(U'Ä'): return static_cast<char>(CodePage437Byte(U'ä'));
    case CodePage437Byte(U'Ö'): return static_cast<char>(CodePage437Byte(U'ö'));
    case CodePage437Byte(U'Ü'): return static_cast<char>(CodePage437Byte(U'ü'));
    default: return c;
  }
}

// Every warning waits for the held text, whose lines it counts.
void Warn(const ResultsFile& f, std::size_t offset, std::string text) {
    f.out.Warning(offset, std::move(text));
}

std::string LineNumber(const ResultsFile& f, std::size_t offset) {
  return NumberText(static_cast<long long>(f.LineOf(offset)));
}

// A German spelling of the umlauts and ß written out (ä as ae, Ä as Ae, ß
// as ss): in the held text, UTF-8 in NFC from a UTF-8 file, else code page
// 437 bytes.
void SpellOutUmlauts(const ResultsFile& f, std::string_view name, std::string& key) {
  key.clear();
  if (f.Encoding() == TextEncoding::kUtf8) {
    // The umlauts and ß are two bytes each in UTF-8: C3 followed by one
    // that continues it.
    for (std::size_t i = 0; i < name.size(); ++i) {
      const GermanLetter* letter = nullptr;
      if (name[i] == '\xC3' && i + 1 < name.size() && IsUtf8Continuation(name[i + 1])) {
        letter = FindGermanLetter(0xC0 + (static_cast<unsigned char>(name[i + 1]) & 0x3Fu));
      }
      if (letter != nullptr) {
        key += letter->spelledOut;
        ++i;
      } else {
        key += name[i];
      }
    }
    return;
  }
  for (char c : name) {
    const GermanLetter* letter =
        FindGermanLetter(CodePage437Character(static_cast<unsigned char>(c)));
    if (letter != nullptr) {
      key += letter->spelledOut;
    } else {
      key += c;
    }
  }
}

// The name without blanks and tabs, its letters in lower case: a UTF-8
// text by the full Unicode case folding (Şahin and şahin, ΑΛΦΑ and αλφα), a
// code page text by its letters' bytes.
void FoldCaseAndBlanks(const ResultsFile& f, std::string_view name, std::string& key) {
  key.clear();
  if (f.Encoding() == TextEncoding::kUtf8) {
    std::string bare;
    for (char c : name) {
      if (!IsBlankOrTab(c)) bare += c;
    }
    FoldCaseInto(bare, key);
    return;
  }
  for (char c : name) {
    if (!IsBlankOrTab(c)) key += FoldedCase(c);
  }
}

using NameKey = void (*)(const ResultsFile& f, std::string_view name, std::string& key);

// Pairs of different names with the same key, the later name first and the
// first name of that key second, in the order of the later names. Every
// complete run makes this check, so it compares hashes of the keys first.
std::vector<std::pair<int, int>> NamesAlike(const ResultsFile& f, NameKey keyOf) {
  std::vector<std::pair<uint64_t, int>> hashes;
  hashes.reserve(static_cast<std::size_t>(f.tournament.playerCount));
  std::string key;
  for (int n = 1; n <= f.tournament.playerCount; ++n) {
    keyOf(f, f.tournament.names.GetName(n), key);
    uint64_t hash = 14695981039346656037u;  // FNV-1a of the key
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    hashes.push_back({hash, n});
  }
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::pair<int, int>> alike;
  std::string other;
  for (std::size_t i = 0; i < hashes.size();) {
    std::size_t end = i + 1;
    while (end < hashes.size() && hashes[end].first == hashes[i].first) ++end;
    // Within a group the numbers ascend; each is matched to the first of
    // its group whose key is the same.
    for (std::size_t j = i + 1; j < end; ++j) {
      keyOf(f, f.tournament.names.GetName(hashes[j].second), key);
      for (std::size_t first = i; first < j; ++first) {
        keyOf(f, f.tournament.names.GetName(hashes[first].second), other);
        if (other == key) {
          alike.push_back({hashes[j].second, hashes[first].second});
          break;
        }
      }
    }
    i = end;
  }
  std::sort(alike.begin(), alike.end());
  return alike;
}

// Each later name once, at the line where it first appears. A pair that
// `toldBy` gives the same key is left to that key's warning (full case
// folding makes "ß" and "ss" one, which the umlaut warning tells better),
// and a later name in `toldBefore` has had its warning already. Gives the
// later names it told of.
std::vector<int> WarnAboutNamesAlike(const ResultsFile& f, NameKey keyOf, std::string_view differsOnlyIn,
                                     std::initializer_list<NameKey> toldBy = {},
                                     const std::vector<int>& toldBefore = {}) {
  std::vector<int> toldOf;
  if (f.tournament.playerCount < 2) return toldOf;
  std::string laterKey;
  std::string firstKey;
  for (const std::pair<int, int>& pair : NamesAlike(f, keyOf)) {
    const int later = pair.first;
    const int first = pair.second;
    const bool told = std::any_of(toldBy.begin(), toldBy.end(), [&](NameKey other) {
      other(f, f.tournament.names.GetName(later), laterKey);
      other(f, f.tournament.names.GetName(first), firstKey);
      return laterKey == firstKey;
    });
    if (told || std::find(toldBefore.begin(), toldBefore.end(), later) != toldBefore.end()) {
      continue;
    }
    toldOf.push_back(later);
    Warn(f, NameFirstAt(f, later), "Der Name " + f.Quoted(f.tournament.names.GetName(later)) +
                                 " unterscheidet sich von " + f.Quoted(f.tournament.names.GetName(first)) +
                                 " (Zeile " + LineNumber(f, NameFirstAt(f, first)) + ") nur in " +
                                 std::string(differsOnlyIn) +
                                 "; beide gelten als verschiedene Spieler.");
  }
  return toldOf;
}

// The name case folded and without its marks; a code page 437 name is
// first made the Unicode text it stands for.
void FoldCaseAndMarks(const ResultsFile& f, std::string_view name, std::string& key) {
  if (f.Encoding() == TextEncoding::kUtf8) {
    FoldCaseWithoutMarksInto(name, key);
    return;
  }
  FoldCaseWithoutMarksInto(CodePage437ToUtf8(name), key);
}

}  // namespace

void WarnAboutNamesAlikeByKey(const ResultsFile& f) {
  std::vector<int> told = WarnAboutNamesAlike(f, 
      FoldCaseAndBlanks, "Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren", {SpellOutUmlauts});
  const std::vector<int> toldByUmlauts = WarnAboutNamesAlike(f, 
      SpellOutUmlauts, "der Schreibweise der Umlaute oder des ß (ä/ae, ö/oe, ü/ue, ß/ss)");
  told.insert(told.end(), toldByUmlauts.begin(), toldByUmlauts.end());
  // A name told of already needs no second warning for its marks.
  WarnAboutNamesAlike(f, FoldCaseAndMarks,
                      "den diakritischen Zeichen (ü/u, ş/s, é/e) oder der "
                      "Groß-/Kleinschreibung",
                      {FoldCaseAndBlanks, SpellOutUmlauts}, told);
}
