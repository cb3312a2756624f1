// Eight bytes of a held text looked at as one word: how the preparation
// and the reading primitives find a byte among ASCII text quickly.
#ifndef QUIRALEN_DATA_BYTE_WORDS_H_
#define QUIRALEN_DATA_BYTE_WORDS_H_

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the words are read little-endian");

/// The bytes of a word that equal `value`: the high bit of each such byte
/// set, no other bit (exact, no carry reaches a neighbouring byte).
inline uint64_t BytesEqual(uint64_t word, char value) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t differ = word ^ (0x0101010101010101u * static_cast<unsigned char>(value));
  return ~(((differ & kLow7) + kLow7) | differ | kLow7);
}

#endif  // QUIRALEN_DATA_BYTE_WORDS_H_
