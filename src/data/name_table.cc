#include "data/name_table.h"

#include <algorithm>

#include "data/tables.h"
#include "run/runtime_error.h"

NameTable nameTable;

namespace {

constexpr Site kAtCount{unit::kNameTable, 0x0001};
constexpr Site kAtIndex{unit::kNameTable, 0x0002};
constexpr Site kAtPool{unit::kNameTable, 0x0003};
constexpr Site kAtNumber{unit::kNameTable, 0x0004};

std::string_view Cut(std::string_view name) {
  return name.substr(0, kMaxTextLength);
}

}  // namespace

void NameTable::Reset() {
  poolFill_ = 0;
  playerCount = 0;
  std::fill(std::begin(hashSlots_), std::end(hashSlots_), 0);
}

void NameTable::AddName(std::string_view name) {
  name = Cut(name);
  if (FindName(name) > 0) return;
  playerCount = CheckedAdd16(playerCount, 1, kAtCount);
  StoreName(name);
  Remember(playerCount);
  PlayerRecord* player = NewPlayerRecord();
  players[playerCount] = player;
  player->strength = 0;
}

// The hash index finds the same number as a scan of 1..playerCount would,
// since registered names are pairwise different.
int16_t NameTable::FindName(std::string_view name) const {
  name = Cut(name);
  for (uint32_t slot = Hash(name);; slot = (slot + 1) & (kHashSlots - 1)) {
    int16_t number = hashSlots_[slot & (kHashSlots - 1)];
    if (number == 0) return 0;
    if (NameEquals(name, number)) return number;
  }
}

std::string_view NameTable::GetName(int number) const {
  CheckIndex(number, 1, kMaxPlayers, kAtNumber);
  const IndexEntry& entry = nameIndex_[number];
  return {namePool_ + entry.start, entry.length};
}

bool NameTable::NameEquals(std::string_view name, int number) const {
  CheckIndex(number, 1, kMaxPlayers, kAtNumber);
  name = Cut(name);
  const IndexEntry& entry = nameIndex_[number];
  if (name.size() != entry.length) return false;
  return std::equal(name.begin(), name.end(), namePool_ + entry.start);
}

void NameTable::StoreName(std::string_view name) {
  name = Cut(name);
  CheckIndex(playerCount, 1, kMaxPlayers, kAtIndex);
  IndexEntry& entry = nameIndex_[playerCount];
  entry.start = static_cast<uint16_t>(poolFill_ + 1);
  entry.length = static_cast<uint16_t>(name.size());
  for (char c : name) {
    CheckIndex(poolFill_ + 1, 1, kNamePoolSize, kAtPool);
    ++poolFill_;
    namePool_[poolFill_] = c;
  }
}

uint32_t NameTable::Hash(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash & (kHashSlots - 1);
}

void NameTable::Remember(int16_t number) {
  uint32_t slot = Hash(GetName(number));
  while (hashSlots_[slot] != 0) slot = (slot + 1) & (kHashSlots - 1);
  hashSlots_[slot] = number;
}
