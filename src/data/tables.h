// The records of a tournament: players, games and results, their fixed
// limits, and the record memory they come from.
#ifndef QUIRALEN_DATA_TABLES_H_
#define QUIRALEN_DATA_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/held_text.h"
#include "base/real.h"
#include "base/runtime_error.h"

constexpr int kMaxPlayers = 5000;
constexpr int kMaxGames = 2000;
constexpr int kMaxResults = 100;      // per game
constexpr int kMaxTextLength = 50;    // titles and names, in characters

/// A title of at most 50 characters. Its bytes (up to four per character in
/// UTF-8) are kept in the record memory, as many as it has, so that a game
/// record stays small whatever the file's encoding.
class RecordMemory;

struct ShortText {
  const char* bytes = "";  // never null, so that the bytes can be copied
  uint8_t length = 0;      // in bytes

  std::string_view view() const { return {bytes, length}; }
  /// Keeps the first 50 characters of a held text; 203 when the record
  /// memory has no room for them.
  void Assign(std::string_view text, RecordMemory& memory, TextEncoding encoding);
};

struct PlayerRecord {
  int16_t nameId;
  int16_t gamesPlayed;
  Real absolute;
  Real participationFactor;
  Real previousStrength;
  Real rating;
  Real strength;
};

struct ResultRecord {
  int16_t playerId;
  int32_t points;
  Real subjectiveLevel;
  Real localValue;
};

struct GameRecord {
  ShortText title;
  int16_t resultCount;
  // 1..resultCount are set, in room for as many as the game was given (at
  // most 100) in the record memory.
  ResultRecord** results;
  Real referenceValue;
  Real gameLevel;
  Real relativeGameValue;
};

// Where a bad index is reported when the caller names no place of its own.
inline constexpr Site kAtPlayerEntry{unit::kTables, 0x0001};
inline constexpr Site kAtGameEntry{unit::kTables, 0x0002};
inline constexpr Site kAtResultEntry{unit::kTables, 0x0003};

/// Result `index` of a game; 201 outside 1..100, raised at `site`.
inline ResultRecord& ResultAt(const GameRecord& game, int index, Site site = kAtResultEntry) {
  CheckIndex(index, 1, kMaxResults, site);
  return *game.results[index];
}

/// The memory that records come from: records are never released one by
/// one, so they come from large blocks, and the whole memory is released
/// with the tournament. Each record is still an allocation of its own, but
/// neighbours in the tables stay neighbours in memory.
class RecordMemory {
 public:
  /// Zero-filled bytes, aligned for any record or as `align` (a power of
  /// two) asks: a title's bytes and a game's result pointers take no more
  /// room than they need. 203 when memory runs out or the limit is reached.
  void* Allocate(std::size_t size, std::size_t align = alignof(std::max_align_t));
  /// Limits the bytes that records may take in all (0: no limit); lets tests
  /// run out of memory on purpose.
  void SetLimit(std::size_t bytes) { limit_ = bytes; }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t fill_ = 0;
  std::size_t used_ = 0;
  std::size_t limit_ = 0;
};

/// A new record, zero-filled; 203 when memory runs out.
PlayerRecord* NewPlayerRecord(RecordMemory& memory);
ResultRecord* NewResultRecord(RecordMemory& memory);
/// A new game record, zero-filled, with room for the pointers of
/// `resultRoom` results (at most 100 are kept), all null; 203 when memory
/// runs out.
GameRecord* NewGameRecord(RecordMemory& memory, int resultRoom = kMaxResults);
/// Gives a game the room for the pointers of `count` results (at most 100
/// are kept), all null, in place of the room it had; 203 when memory runs
/// out, the room as it was. The reader knows a game's count only after its
/// record.
void GiveResultRoom(GameRecord& game, RecordMemory& memory, int count);

#endif  // QUIRALEN_DATA_TABLES_H_
