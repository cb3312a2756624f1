// One run's tournament as a value: the tables of players and games with the
// record memory they come from, the name table, the results file's text as
// the reader holds it with its encoding, and the reader's trace. A run
// makes one and hands it to each phase; a second run is a new value.
#ifndef QUIRALEN_DATA_TOURNAMENT_H_
#define QUIRALEN_DATA_TOURNAMENT_H_

#include <cstdint>
#include <string_view>

#include "base/held_text.h"
#include "base/runtime_error.h"
#include "data/name_table.h"
#include "data/reader_trace.h"
#include "data/results_input.h"
#include "data/tables.h"

struct Tournament {
  PlayerRecord* players[kMaxPlayers + 1] = {};  // 1..playerCount are set
  int16_t playerCount = 0;
  GameRecord* games[kMaxGames + 1] = {};  // 1..gameCount are set
  int16_t gameCount = 0;
  RecordMemory memory;
  NameTable names;
  /// The results file as the reader holds it; its text stays after
  /// reading, for the diagnostics.
  ResultsInput input;
  ReaderTrace trace;

  // Not zero-filled as a whole when made: the name pool (240 KB) is
  // touched only where names are stored, so that a run's memory holds
  // only the pool's bytes in use. Every other member is initialised.
  Tournament() {}
  Tournament(const Tournament&) = delete;
  Tournament& operator=(const Tournament&) = delete;

  /// Entry `index` of players; 201 outside 1..5000, raised at `site`.
  PlayerRecord& PlayerAt(int index, Site site = kAtPlayerEntry) const {
    CheckIndex(index, 1, kMaxPlayers, site);
    return *players[index];
  }
  /// Entry `index` of games; 201 outside 1..2000, raised at `site`.
  GameRecord& GameAt(int index, Site site = kAtGameEntry) const {
    CheckIndex(index, 1, kMaxGames, site);
    return *games[index];
  }
  /// The results file's text as held, read or not.
  std::string_view Text() const { return input.Text(); }
  /// What the bytes of its names and titles are; kAsRead until the reader
  /// has seen a UTF-8 file.
  TextEncoding Encoding() const { return names.Encoding(); }
  /// Set by the reader once it knows the file's text, before any name.
  void SetEncoding(TextEncoding encoding) { names.SetEncoding(encoding); }

  /// The number of the name; a new name is registered in the name table
  /// and gets its player record, entry playerCount of players, with
  /// strength 0. 201 beyond 5000 names or 60000 pool characters, 203
  /// without memory.
  int16_t RegisterPlayer(std::string_view name);
};

#endif  // QUIRALEN_DATA_TOURNAMENT_H_
