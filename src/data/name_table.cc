#include "data/name_table.h"

#include <algorithm>
#include <cstring>

#include "base/runtime_error.h"
#include "base/held_text.h"
#include "base/utf8.h"
#include "data/tables.h"

namespace {

constexpr Site kAtCount{unit::kNameTable, 0x0001};
using name_table_site::kAtIndex;
constexpr Site kAtPool{unit::kNameTable, 0x0003};
constexpr Site kAtNumber{unit::kNameTable, 0x0004};

std::string_view Cut(std::string_view name, TextEncoding encoding) {
  return HeldPrefix(name, kMaxTextLength, encoding);
}

}  // namespace

int16_t NameTable::AddName(std::string_view name) {
  name = Cut(name, encoding_);
  const uint32_t hash = Hash(name);
  const uint32_t slot = SlotOf(name, hash);
  if (hashSlots_[slot].number > 0) return hashSlots_[slot].number;
  count_ = CheckedAdd16(count_, 1, kAtCount);
  StoreName(name);
  hashSlots_[slot] = {count_, static_cast<uint16_t>(hash >> 16)};
  return count_;
}

// Registered names are pairwise different: the slot found holds the one
// number of the name.
int16_t NameTable::FindName(std::string_view name) const {
  name = Cut(name, encoding_);
  return hashSlots_[SlotOf(name, Hash(name))].number;
}

uint32_t NameTable::SlotOf(std::string_view name, uint32_t hash) const {
  const uint16_t tag = static_cast<uint16_t>(hash >> 16);
  // Linear probing, wrapping from slot 8191 to 0. It ends because at most 5000 of the 8192 slots
  // are taken and no single entry is ever removed.
  for (uint32_t slot = hash & (kHashSlots - 1);; slot = (slot + 1) & (kHashSlots - 1)) {
    const HashSlot& entry = hashSlots_[slot];
    if (entry.number == 0) return slot;
    if (entry.tag == tag && StoredEquals(name, entry.number)) return slot;
  }
}

std::string_view NameTable::GetName(int number) const {
  CheckIndex(number, 1, kMaxPlayers, kAtNumber);
  const IndexEntry& entry = nameIndex_[number];
  // A view into the pool, not a copy: names stored after a Reset overwrite its bytes.
  return {namePool_ + entry.start, entry.length};
}

bool NameTable::NameEquals(std::string_view name, int number) const {
  CheckIndex(number, 1, kMaxPlayers, kAtNumber);
  return StoredEquals(Cut(name, encoding_), number);
}

bool NameTable::StoredEquals(std::string_view name, int number) const {
  const IndexEntry& entry = nameIndex_[number];
  return name.size() == entry.length &&
         std::equal(name.begin(), name.end(), namePool_ + entry.start);
}

void NameTable::StoreName(std::string_view name) {
  CheckIndex(count_, 1, kMaxPlayers, kAtIndex);
  IndexEntry& entry = nameIndex_[count_];
  entry.start = static_cast<uint32_t>(poolBytesUsed_ + 1);
  entry.length = static_cast<uint16_t>(name.size());
  // The pool counts characters: in a UTF-8 text only the first byte of each
  // takes a position, the others follow it.
  const bool utf8 = encoding_ == TextEncoding::kUtf8;
  // A byte a character, with room for all of them: one copy.
  if (!utf8 && name.size() <= static_cast<std::size_t>(kNamePoolSize - poolFill_)) {
    std::memcpy(namePool_ + poolBytesUsed_ + 1, name.data(), name.size());
    poolFill_ += static_cast<int>(name.size());
    poolBytesUsed_ += static_cast<int>(name.size());
    return;
  }
  for (char c : name) {
    if (!utf8 || !IsUtf8Continuation(c)) {
      CheckIndex(poolFill_ + 1, 1, kNamePoolSize, kAtPool);
      ++poolFill_;
    }
    ++poolBytesUsed_;
    namePool_[poolBytesUsed_] = c;
  }
}

// Eight bytes at a time, each mixed in by a multiplication; the low bits
// choose the slot, the high 16 the tag.
uint32_t NameTable::Hash(std::string_view name) {
  uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 29;
  }
  // The last bytes in a word of their own, read without a loop over them:
  // behind a full word the last eight bytes, shifted down to the ones not
  // yet mixed in; a shorter name in two words of four bytes that overlap,
  // or its first, middle and last byte. With the length mixed in, each
  // form tells apart every two names of one length.
  const std::size_t rest = name.size() - at;
  const char* data = name.data();
  uint64_t tail = 0;
  if (rest == 0) {
    // Every byte is in the words.
  } else if (name.size() >= 8) {
    std::memcpy(&tail, data + name.size() - 8, 8);
    tail >>= 64 - 8 * rest;
  } else if (rest >= 4) {
    uint32_t low, high;
    std::memcpy(&low, data, 4);
    std::memcpy(&high, data + rest - 4, 4);
    tail = uint64_t{low} | uint64_t{high} << (8 * (rest - 4));
  } else {
    tail = uint64_t{static_cast<unsigned char>(data[0])} |
           uint64_t{static_cast<unsigned char>(data[rest / 2])} << 8 |
           uint64_t{static_cast<unsigned char>(data[rest - 1])} << 16;
  }
  hash = (hash ^ tail) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(hash >> 32) ^ static_cast<uint32_t>(hash);
}
