#include "data/tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/runtime_error.h"
#include "base/held_text.h"

namespace {

constexpr Site kAtAllocate{unit::kTables, 0x0004};

}  // namespace

void* RecordMemory::Allocate(std::size_t size, std::size_t align) {
  size = (size + align - 1) & ~(align - 1);
  if (limit_ != 0 && used_ + size > limit_) RaiseRuntimeError(203, kAtAllocate);
  const std::size_t at = (fill_ + align - 1) & ~(align - 1);
  if (blocks_.empty() || at + size > kBlockSize) {
    try {
      blocks_.emplace_back(new std::byte[kBlockSize]);
    } catch (const std::bad_alloc&) {
      RaiseRuntimeError(203, kAtAllocate);
    }
    fill_ = 0;
  } else {
    fill_ = at;
  }
  void* record = blocks_.back().get() + fill_;
  fill_ += size;
  used_ += size;
  std::memset(record, 0, size);
  return record;
}

namespace {

template <typename Record>
Record* NewRecord(RecordMemory& memory) {
  static_assert(sizeof(Record) <= 64 * 1024);
  return new (memory.Allocate(sizeof(Record))) Record{};
}

}  // namespace

void ShortText::Assign(std::string_view text, RecordMemory& memory, TextEncoding encoding) {
  const std::size_t kept = HeldPrefixLength(text, kMaxTextLength, encoding);
  if (kept == 0) {
    bytes = "";
  } else {
    char* room = static_cast<char*>(memory.Allocate(kept, 1));
    std::memcpy(room, text.data(), kept);
    bytes = room;
  }
  length = static_cast<uint8_t>(kept);
}

PlayerRecord* NewPlayerRecord(RecordMemory& memory) { return NewRecord<PlayerRecord>(memory); }
ResultRecord* NewResultRecord(RecordMemory& memory) { return NewRecord<ResultRecord>(memory); }

GameRecord* NewGameRecord(RecordMemory& memory, int resultRoom) {
  GameRecord* game = NewRecord<GameRecord>(memory);
  GiveResultRoom(*game, memory, resultRoom);
  return game;
}

// Slot 0 is never used; a game of n results has slots 1..n. A room given
// up stays in the record memory, which is released as a whole.
void GiveResultRoom(GameRecord& game, RecordMemory& memory, int count) {
  const int room = std::clamp(count, 0, kMaxResults);
  game.results = static_cast<ResultRecord**>(
      memory.Allocate(sizeof(ResultRecord*) * static_cast<std::size_t>(room + 1),
                      alignof(ResultRecord*)));
}
