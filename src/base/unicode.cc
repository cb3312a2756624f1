#include "base/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/utf8.h"

namespace {

// Decomposes one character into `out` with the options given and returns
// how many code points it became; the longest canonical decomposition or
// case folding takes far fewer than the room given.
constexpr utf8proc_ssize_t kDecomposedRoom = 32;

void AppendDecomposed(uint32_t codePoint, int options, std::vector<utf8proc_int32_t>& out) {
  utf8proc_int32_t room[kDecomposedRoom];
  int boundClass = 0;
  const utf8proc_ssize_t length =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(codePoint), room, kDecomposedRoom,
                              static_cast<utf8proc_option_t>(options), &boundClass);
  assert(length > 0 && length <= kDecomposedRoom);
  out.insert(out.end(), room, room + length);
}

// The combining class of each character, 0 for a starter.
int CombiningClass(utf8proc_int32_t codePoint) {
  return utf8proc_get_property(codePoint)->combining_class;
}

// A run of marks longer than this is ordered in a counting pass over the
// classes; a shorter one, as almost every run is, by insertion.
constexpr std::size_t kInsertionRun = 16;

// Orders the marks points[begin, end), all of a class above 0, by class,
// marks of one class kept in their order: insertion for a short run, else
// one counting pass, linear in the run however long it is.
void OrderRun(std::vector<utf8proc_int32_t>& points, std::size_t begin, std::size_t end) {
  if (end - begin <= kInsertionRun) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      const utf8proc_int32_t mark = points[i];
      const int markClass = CombiningClass(mark);
      std::size_t j = i;
      for (; j > begin && CombiningClass(points[j - 1]) > markClass; --j) points[j] = points[j - 1];
      points[j] = mark;
    }
    return;
  }
  std::size_t firstOfClass[257] = {};
  for (std::size_t i = begin; i < end; ++i) ++firstOfClass[CombiningClass(points[i]) + 1];
  for (int c = 1; c <= 256; ++c) firstOfClass[c] += firstOfClass[c - 1];
  std::vector<utf8proc_int32_t> ordered(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    ordered[firstOfClass[CombiningClass(points[i])]++] = points[i];
  }
  std::copy(ordered.begin(), ordered.end(), points.begin() + static_cast<std::ptrdiff_t>(begin));
}

// The canonical ordering of combining marks: each run of marks between two
// starters (class 0) sorted stably by class. No mark moves over a starter.
void OrderCanonically(std::vector<utf8proc_int32_t>& points) {
  std::size_t at = 0;
  while (at < points.size()) {
    if (CombiningClass(points[at]) == 0) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < points.size() && CombiningClass(points[at]) != 0) ++at;
    if (at - begin > 1) OrderRun(points, begin, at);
  }
}

// The canonical composition of decomposed, canonically ordered points, in
// place; the points left are returned. utf8proc 2.8 takes U+11A7, the jamo
// just before the trailing consonants, as a trailing consonant of index 0
// and lets an LV syllable swallow it; Hangul composition takes only U+11A8
// to U+11C2. U+11A7 is a starter that composes with nothing before it, so
// the points are composed in stretches that each begin there.
std::size_t Compose(std::vector<utf8proc_int32_t>& points) {
  constexpr utf8proc_int32_t kJamoBeforeTrailing = 0x11A7;
  std::size_t kept = 0;
  std::size_t begin = 0;
  auto composeUpTo = [&](std::size_t end) {
    const utf8proc_ssize_t length = utf8proc_normalize_utf32(
        points.data() + begin, static_cast<utf8proc_ssize_t>(end - begin),
        static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
    assert(length >= 0);
    const auto from = points.begin() + static_cast<std::ptrdiff_t>(begin);
    std::copy(from, from + length, points.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += static_cast<std::size_t>(length);
    begin = end;
  };
  for (std::size_t at = 1; at < points.size(); ++at) {
    if (points[at] == kJamoBeforeTrailing) composeUpTo(at);
  }
  composeUpTo(points.size());
  return kept;
}

void AppendEncoded(const std::vector<utf8proc_int32_t>& points, std::size_t count,
                   std::string& out) {
  for (std::size_t i = 0; i < count; ++i) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(points[i], bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }
}

// The decoded characters of valid UTF-8 text.
template <class Each>
void ForEachCharacter(std::string_view text, Each each) {
  for (std::size_t at = 0; at < text.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(text, at, codePoint);
    assert(length > 0);
    each(codePoint);
    at += length > 0 ? length : 1;
  }
}

bool ComputeStaysInNfc(uint32_t codePoint) {
  const utf8proc_property_t* property =
      utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint));
  if (property->combining_class != 0) return false;
  // The second character of a canonical composition (utf8proc marks it with
  // a composition index from 0x8000 on); the jamo of Hangul, which compose
  // by the Hangul algorithm instead of a table.
  if (property->comb_index != UINT16_MAX && property->comb_index >= 0x8000) return false;
  if (codePoint >= 0x1100 && codePoint <= 0x11FF) return false;
  if (property->decomp_seqindex == UINT16_MAX || property->decomp_type != 0) return true;
  // A canonical decomposition: the character is in NFC when composing it
  // again gives it back (not for singletons and excluded compositions).
  std::vector<utf8proc_int32_t> points;
  AppendDecomposed(codePoint, UTF8PROC_DECOMPOSE, points);
  const utf8proc_ssize_t length = utf8proc_normalize_utf32(
      points.data(), static_cast<utf8proc_ssize_t>(points.size()),
      static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  return length == 1 && static_cast<uint32_t>(points[0]) == codePoint;
}

// The text between two calls of the check, about a MiB, and as many code
// points within one long piece.
constexpr std::size_t kCheckedStretch = std::size_t{1} << 20;

void Check(NormalizeCheck between) {
  if (between != nullptr) between();
}

// Appends the NFC form of a piece of text that begins at a boundary and
// ends before one; a long piece hears the check between its steps and
// every stretch of its decomposition.
void AppendNfc(std::string_view piece, std::vector<utf8proc_int32_t>& points, std::string& out,
               NormalizeCheck between) {
  points.clear();
  const bool longPiece = piece.size() >= kCheckedStretch;
  std::size_t sinceCheck = 0;
  ForEachCharacter(piece, [&](uint32_t codePoint) {
    AppendDecomposed(codePoint, UTF8PROC_DECOMPOSE, points);
    if (longPiece && ++sinceCheck == kCheckedStretch) {
      sinceCheck = 0;
      Check(between);
    }
  });
  if (longPiece) Check(between);
  OrderCanonically(points);
  if (longPiece) Check(between);
  const std::size_t length = Compose(points);
  if (longPiece) Check(between);
  AppendEncoded(points, length, out);
}

}  // namespace

namespace unicode_detail {

uint8_t staysInNfc[0x10000];

bool FindStaysInNfc(uint32_t codePoint) {
  const bool stays = ComputeStaysInNfc(codePoint);
  if (codePoint < 0x10000) staysInNfc[codePoint] = stays ? 1 : 2;
  return stays;
}

}  // namespace unicode_detail

// An ASCII character is in NFC, and nothing before it joins it or moves past
// it: the text is normalised piece by piece, each piece a run of characters
// beyond ASCII with the ASCII character before it (which a combining mark
// may join: "e" and U+0301 become "é"). ASCII between the pieces is copied.
void NormalizeToNfc(std::string& text, NormalizeCheck between) {
  std::string out;
  std::vector<utf8proc_int32_t> points;
  std::size_t copied = 0;  // text before it is in out, when out is in use
  bool changed = false;
  std::size_t checked = 0;  // where the check was last called
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  while (at < text.size()) {
    const std::size_t begin = at > 0 ? at - 1 : 0;
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    const std::string_view piece = std::string_view(text).substr(begin, end - begin);
    bool stays = true;
    ForEachCharacter(piece, [&](uint32_t codePoint) {
      if (stays && codePoint >= 0x80 && !StaysInNfc(codePoint)) stays = false;
    });
    // Text that stays is copied only once a piece before it has changed.
    if (!stays) {
      if (!changed) out.reserve(text.size());
      changed = true;
      out.append(text, copied, begin - copied);
      AppendNfc(piece, points, out, between);
      copied = end;
    }
    at = end;
    if (at - checked >= kCheckedStretch) {
      checked = at;
      Check(between);
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  }
  if (!changed) return;
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

// Canonical caseless matching folds the canonical decomposition and
// decomposes the folded text again: folding can make a new starter (the
// iota subscript U+0345 becomes U+03B9) or a new mark, and the marks are
// ordered anew after it. Every name of a run is folded once, so the code
// points' room is kept.
void FoldCaseInto(std::string_view text, std::string& folded) {
  folded.clear();
  static std::vector<utf8proc_int32_t> decomposed;
  static std::vector<utf8proc_int32_t> points;
  decomposed.clear();
  ForEachCharacter(text, [&](uint32_t codePoint) {
    AppendDecomposed(codePoint, UTF8PROC_DECOMPOSE, decomposed);
  });
  OrderCanonically(decomposed);
  points.clear();
  for (const utf8proc_int32_t codePoint : decomposed) {
    AppendDecomposed(static_cast<uint32_t>(codePoint), UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD, points);
  }
  OrderCanonically(points);
  AppendEncoded(points, points.size(), folded);
}

bool GraphemeBreakBetween(uint32_t before, uint32_t after, int32_t& state) {
  return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(before),
                                          static_cast<utf8proc_int32_t>(after), &state);
}

// The bidirectional algorithm's pairing: a pop of an embedding closes the
// innermost one unless an isolate opened after it is still open; a pop of
// an isolate closes the innermost open isolate and every embedding within
// it; a paragraph's end closes everything. Every character that opens or
// pops begins with byte E2, so text without it is passed at once.
std::string BidiClosing(std::string_view text) {
  std::string closing;
  if (text.find('\xE2') == std::string_view::npos) return closing;
  std::string open;  // 'e' an embedding or override, 'i' an isolate, innermost last
  ForEachCharacter(text, [&](uint32_t codePoint) {
    switch (utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint))->bidi_class) {
      case UTF8PROC_BIDI_CLASS_LRE:
      case UTF8PROC_BIDI_CLASS_RLE:
      case UTF8PROC_BIDI_CLASS_LRO:
      case UTF8PROC_BIDI_CLASS_RLO:
        open += 'e';
        break;
      case UTF8PROC_BIDI_CLASS_LRI:
      case UTF8PROC_BIDI_CLASS_RLI:
      case UTF8PROC_BIDI_CLASS_FSI:
        open += 'i';
        break;
      case UTF8PROC_BIDI_CLASS_PDF:
        if (!open.empty() && open.back() == 'e') open.pop_back();
        break;
      case UTF8PROC_BIDI_CLASS_PDI:
        if (const std::size_t isolate = open.rfind('i'); isolate != std::string::npos) {
          open.erase(isolate);
        }
        break;
      case UTF8PROC_BIDI_CLASS_B:
        open.clear();
        break;
      default:
        break;
    }
  });
  for (auto kind = open.rbegin(); kind != open.rend(); ++kind) {
    closing += *kind == 'e' ? "\xE2\x80\xAC" : "\xE2\x81\xA9";  // U+202C, U+2069
  }
  return closing;
}

int CharacterWidth(uint32_t codePoint) {
  if (codePoint < 0xA0) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(codePoint));
}

bool TakesOneCell(uint32_t codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return false;
  if (codePoint < 0x7F) return true;
  if (codePoint > 0x10FFFF) return false;
  const utf8proc_int32_t c = static_cast<utf8proc_int32_t>(codePoint);
  const utf8proc_category_t category = utf8proc_category(c);
  if (category == UTF8PROC_CATEGORY_CN || category == UTF8PROC_CATEGORY_CS) return false;
  return utf8proc_charwidth(c) == 1;
}

bool IsLetter(uint32_t codePoint) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: return true;
    default: return false;
  }
}

bool IsCapitalLetter(uint32_t codePoint) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

bool ShowsNoMark(uint32_t codePoint) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF: return true;
    default: return false;
  }
}

// The letters whose marks are diacritics: Latin (U+0000 to U+024F and
// U+1E00 to U+1EFF), Greek (U+0370 to U+03FF and U+1F00 to U+1FFF) and
// Cyrillic (U+0400 to U+052F), the blocks in which a letter of these
// scripts stands once canonically decomposed. In other scripts a mark is
// often a vowel (Devanagari "ो") or the voicing of a syllable (Japanese
// "゙" of "が"), and leaving it out would make different names one.
static bool TakesDiacritics(utf8proc_int32_t letter) {
  return (letter >= 0 && letter <= 0x24F) || (letter >= 0x1E00 && letter <= 0x1EFF) ||
         (letter >= 0x370 && letter <= 0x3FF) || (letter >= 0x1F00 && letter <= 0x1FFF) ||
         (letter >= 0x400 && letter <= 0x52F);
}

static bool IsMark(utf8proc_int32_t codePoint) {
  switch (utf8proc_category(codePoint)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME: return true;
    default: return false;
  }
}

void FoldCaseWithoutMarksInto(std::string_view text, std::string& folded) {
  folded.clear();
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD));
  if (length < 0) {
    // Only valid UTF-8 comes here; should the library fail, the text is
    // its own key.
    folded.assign(text);
    return;
  }
  // A mark is left out when the character it follows (past the marks
  // before it) is a letter of a script whose marks are diacritics.
  const std::string_view decomposed(reinterpret_cast<const char*>(mapped),
                                    static_cast<std::size_t>(length));
  utf8proc_int32_t base = 0;
  for (std::size_t at = 0; at < decomposed.size();) {
    uint32_t codePoint = 0;
    const std::size_t size = Utf8Sequence(decomposed, at, codePoint);
    const std::size_t step = size > 0 ? size : 1;
    const utf8proc_int32_t c = static_cast<utf8proc_int32_t>(codePoint);
    if (!IsMark(c)) {
      base = c;
    } else if (TakesDiacritics(base)) {
      at += step;
      continue;
    }
    folded.append(decomposed, at, step);
    at += step;
  }
  std::free(mapped);
}

// The width of one character inside a cluster: a spacing mark takes a
// column of its own in a terminal, though the library counts it none.
int WidthInCluster(uint32_t codePoint) {
  if (codePoint < 0xA0) return 1;
  const utf8proc_int32_t c = static_cast<utf8proc_int32_t>(codePoint);
  if (utf8proc_category(c) == UTF8PROC_CATEGORY_MC) return 1;
  return utf8proc_charwidth(c);
}

std::size_t ClusterWidth(std::string_view text) {
  std::size_t width = 0;
  int cluster = 0;
  bool first = true;
  uint32_t previous = 0;
  int32_t state = 0;
  for (std::size_t at = 0; at < text.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(text, at, codePoint);
    assert(length > 0);
    at += length > 0 ? length : 1;
    if (!first && GraphemeBreakBetween(previous, codePoint, state)) {
      width += static_cast<std::size_t>(cluster > 2 ? 2 : cluster);
      cluster = 0;
    }
    cluster += WidthInCluster(codePoint);
    previous = codePoint;
    first = false;
  }
  return width + static_cast<std::size_t>(cluster > 2 ? 2 : cluster);
}
