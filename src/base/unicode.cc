#include "base/unicode.h"

#include <utf8proc.h>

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

// The canonical ordering of combining marks, as utf8proc does it after a
// decomposition: a mark moves before a mark of a higher class, never over a
// starter (class 0).
void OrderCanonically(std::vector<utf8proc_int32_t>& points) {
  std::size_t at = 0;
  while (at + 1 < points.size()) {
    const int first = utf8proc_get_property(points[at])->combining_class;
    const int second = utf8proc_get_property(points[at + 1])->combining_class;
    if (first > second && second > 0) {
      std::swap(points[at], points[at + 1]);
      if (at > 0) --at;
    } else {
      ++at;
    }
  }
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

// Appends the NFC form of a piece of text that begins at a boundary and
// ends before one.
void AppendNfc(std::string_view piece, std::vector<utf8proc_int32_t>& points, std::string& out) {
  points.clear();
  ForEachCharacter(piece, [&](uint32_t codePoint) {
    AppendDecomposed(codePoint, UTF8PROC_DECOMPOSE, points);
  });
  OrderCanonically(points);
  const utf8proc_ssize_t length = utf8proc_normalize_utf32(
      points.data(), static_cast<utf8proc_ssize_t>(points.size()),
      static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  AppendEncoded(points, static_cast<std::size_t>(length), out);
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
void NormalizeToNfc(std::string& text) {
  std::string out;
  std::vector<utf8proc_int32_t> points;
  std::size_t copied = 0;  // text before it is in out, when out is in use
  bool changed = false;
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
      AppendNfc(piece, points, out);
      copied = end;
    }
    at = end;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  }
  if (!changed) return;
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

// Every name of a run is folded once, so the code points' room is kept.
void FoldCaseInto(std::string_view text, std::string& folded) {
  folded.clear();
  static std::vector<utf8proc_int32_t> points;
  points.clear();
  ForEachCharacter(text, [&](uint32_t codePoint) {
    AppendDecomposed(codePoint, UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD, points);
  });
  OrderCanonically(points);
  AppendEncoded(points, points.size(), folded);
}

int CharacterWidth(uint32_t codePoint) {
  if (codePoint < 0xA0) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(codePoint));
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++width;
      ++at;
      continue;
    }
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(text, at, codePoint);
    assert(length > 0);
    width += static_cast<std::size_t>(length > 0 ? CharacterWidth(codePoint) : 1);
    at += length > 0 ? length : 1;
  }
  return width;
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

void FoldCaseWithoutMarksInto(std::string_view text, std::string& folded) {
  folded.clear();
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
  if (length < 0) {
    // Only valid UTF-8 comes here; should the library fail, the text is
    // its own key.
    folded.assign(text);
    return;
  }
  folded.assign(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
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
  utf8proc_int32_t previous = -1;
  utf8proc_int32_t state = 0;
  for (std::size_t at = 0; at < text.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(text, at, codePoint);
    assert(length > 0);
    at += length > 0 ? length : 1;
    const utf8proc_int32_t c = static_cast<utf8proc_int32_t>(codePoint);
    if (previous >= 0 && utf8proc_grapheme_break_stateful(previous, c, &state)) {
      width += static_cast<std::size_t>(cluster > 2 ? 2 : cluster);
      cluster = 0;
    }
    cluster += WidthInCluster(codePoint);
    previous = c;
  }
  return width + static_cast<std::size_t>(cluster > 2 ? 2 : cluster);
}
