#include "data/tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/runtime_error.h"
#include "base/text_file.h"

PlayerRecord* players[kMaxPlayers + 1];
int16_t playerCount;
GameRecord* games[kMaxGames + 1];
int16_t gameCount;

namespace {

constexpr Site kAtAllocate{unit::kTables, 0x0004};

// Records are never released one by one, so they come from large blocks:
// each record is still a single allocation of its own, but neighbours in
// the tables stay neighbours in memory.
class RecordArena {
 public:
  void* Allocate(std::size_t size) {
    size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (limit_ != 0 && used_ + size > limit_) RaiseRuntimeError(203, kAtAllocate);
    if (blocks_.empty() || fill_ + size > kBlockSize) {
      try {
        blocks_.emplace_back(new std::byte[kBlockSize]);
      } catch (const std::bad_alloc&) {
        RaiseRuntimeError(203, kAtAllocate);
      }
      fill_ = 0;
    }
    void* record = blocks_.back().get() + fill_;
    fill_ += size;
    used_ += size;
    std::memset(record, 0, size);
    return record;
  }
  void Release() {
    blocks_.clear();
    fill_ = 0;
    used_ = 0;
  }
  void SetLimit(std::size_t bytes) { limit_ = bytes; }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t fill_ = 0;
  std::size_t used_ = 0;
  std::size_t limit_ = 0;
};

RecordArena arena;

template <typename Record>
Record* NewRecord() {
  static_assert(sizeof(Record) <= 64 * 1024);
  return new (arena.Allocate(sizeof(Record))) Record{};
}

}  // namespace

void ShortText::Assign(std::string_view text) {
  const std::size_t kept = HeldPrefixLength(text, kMaxTextLength);
  if (kept == 0) {
    bytes = "";
  } else {
    char* room = static_cast<char*>(arena.Allocate(kept));
    std::memcpy(room, text.data(), kept);
    bytes = room;
  }
  length = static_cast<uint8_t>(kept);
}

PlayerRecord* NewPlayerRecord() { return NewRecord<PlayerRecord>(); }
ResultRecord* NewResultRecord() { return NewRecord<ResultRecord>(); }

GameRecord* NewGameRecord(int resultRoom) {
  GameRecord* game = NewRecord<GameRecord>();
  GiveResultRoom(*game, resultRoom);
  return game;
}

// Slot 0 is never used; a game of n results has slots 1..n. A room given
// up stays in the record memory, which is released as a whole.
void GiveResultRoom(GameRecord& game, int count) {
  const int room = std::clamp(count, 0, kMaxResults);
  game.results = static_cast<ResultRecord**>(
      arena.Allocate(sizeof(ResultRecord*) * static_cast<std::size_t>(room + 1)));
}

void ResetTables() {
  std::fill(std::begin(players), std::end(players), nullptr);
  std::fill(std::begin(games), std::end(games), nullptr);
  playerCount = 0;
  gameCount = 0;
  arena.Release();
}

void SetRecordMemoryLimit(std::size_t bytes) { arena.SetLimit(bytes); }
