// The tournament in memory: players, games and results, reached through
// fixed-size global tables indexed from 1.
#ifndef QUIRALEN_DATA_TABLES_H_
#define QUIRALEN_DATA_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/real.h"
#include "base/runtime_error.h"

constexpr int kMaxPlayers = 5000;
constexpr int kMaxGames = 2000;
constexpr int kMaxResults = 100;      // per game
constexpr int kMaxTextLength = 50;    // titles and names, in characters

/// A title of at most 50 characters. Its bytes (up to four per character in
/// UTF-8) are kept in the record memory, as many as it has, so that a game
/// record stays small whatever the file's encoding.
struct ShortText {
  const char* bytes = "";  // never null, so that the bytes can be copied
  uint8_t length = 0;      // in bytes

  std::string_view view() const { return {bytes, length}; }
  /// Keeps the first 50 characters of a held text; 203 when the record
  /// memory has no room for them.
  void Assign(std::string_view text);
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

extern PlayerRecord* players[kMaxPlayers + 1];  // 1..playerCount are set
extern int16_t playerCount;
extern GameRecord* games[kMaxGames + 1];  // 1..gameCount are set
extern int16_t gameCount;

// Where a bad index is reported when the caller names no place of its own.
inline constexpr Site kAtPlayerEntry{unit::kTables, 0x0001};
inline constexpr Site kAtGameEntry{unit::kTables, 0x0002};
inline constexpr Site kAtResultEntry{unit::kTables, 0x0003};

/// Entry `index` of players; 201 outside 1..5000, raised at `site`.
inline PlayerRecord& PlayerAt(int index, Site site = kAtPlayerEntry) {
  CheckIndex(index, 1, kMaxPlayers, site);
  return *players[index];
}
/// Entry `index` of games; 201 outside 1..2000, raised at `site`.
inline GameRecord& GameAt(int index, Site site = kAtGameEntry) {
  CheckIndex(index, 1, kMaxGames, site);
  return *games[index];
}
/// Result `index` of a game; 201 outside 1..100, raised at `site`.
inline ResultRecord& ResultAt(const GameRecord& game, int index, Site site = kAtResultEntry) {
  CheckIndex(index, 1, kMaxResults, site);
  return *game.results[index];
}

/// A new record, zero-filled; 203 when memory runs out.
PlayerRecord* NewPlayerRecord();
ResultRecord* NewResultRecord();
/// A new game record, zero-filled, with room for the pointers of
/// `resultRoom` results (at most 100 are kept), all null; 203 when memory
/// runs out.
GameRecord* NewGameRecord(int resultRoom = kMaxResults);
/// Gives a game the room for the pointers of `count` results (at most 100
/// are kept), all null, in place of the room it had; 203 when memory runs
/// out, the room as it was. The reader knows a game's count only after its
/// record.
void GiveResultRoom(GameRecord& game, int count);

/// Releases every record and empties the tables (start-up): playerCount
/// and gameCount 0.
void ResetTables();

/// Limits the bytes that records may take in all (0: no limit); lets tests
/// run out of memory on purpose.
void SetRecordMemoryLimit(std::size_t bytes);

#endif  // QUIRALEN_DATA_TABLES_H_
