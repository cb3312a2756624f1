#include "data/results_reader.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "base/utf8.h"
#include "console/reading_progress.h"
#include "data/results_input.h"
#include "data/tables.h"
#include "data/tournament.h"

namespace {

constexpr Site kAtGameCount{unit::kReader, 0x0010};
using reader_site::kAtGameIndex;
using reader_site::kAtResultIndex;
using reader_site::kAtCountRange;
constexpr Site kAtReadMemory{unit::kReader, 0x0014};

using Item = ReaderTrace::Item;

// One read of a results file into a tournament: the tournament holds the
// text and the trace, the reader only where it stands in a data line.
class Reader {
 public:
  explicit Reader(Tournament& tournament)
      : tournament(tournament), input(tournament.input), trace(tournament.trace) {}

  // Where the filler of the current line was read: the character that ends
  // before the position.
  std::size_t FillerOffset() {
    if (input.Position() == 0) return 0;
    std::size_t at = input.Position() - 1;
    if (input.Utf8()) {
      while (at > 0 && IsUtf8Continuation(input.Text()[at])) --at;
    }
    return at;
  }

  // True when the text just read stopped at its limit with more of its line
  // left, which the reader skips.
  bool TextWasCut(std::string_view text) {
    if (text.size() < static_cast<std::size_t>(kMaxTextLength) || input.AtEnd()) return false;
    return input.Rest()[0] != '\r';
  }

  // Skips comment lines and consumes the filler of the next data line, which
  // begins `item` (what the trace then says is being read); reads nothing
  // when the filler of the current line is already consumed.
  void SkipToData(Item item) {
    trace.item = item;
    if (!lineStarted) {
      char byte;
      do {
        byte = input.ReadChar();
        if (byte == '*') input.SkipLine();
      } while (byte == '*' && !input.AtEnd());
      lineStarted = !input.AtEnd();
      // A filler other than a blank or tab is legal, but mostly a lost first
      // character or an empty line.
      if (lineStarted && byte != ' ' && byte != '\t') [[unlikely]] {
        if (trace.oddFillers.size() < ReaderTrace::kMaxOddFillers) {
          trace.oddFillers.push_back({FillerOffset(), item});
        }
        ++trace.oddFillerCount;
      }
      return;
    }
    lineStarted = !input.AtEnd();
  }

  void ReadTitle(GameRecord& game) {
    SkipToData(Item::kTitle);
    trace.gameLines.back().titleFiller = FillerOffset();
    const std::size_t start = input.Position();
    const std::string_view title = input.ReadText(kMaxTextLength);
    if (TextWasCut(title)) [[unlikely]] trace.cutTitles.push_back(start);
    game.title.Assign(title, tournament.memory, tournament.Encoding());
    input.SkipLine();
    lineStarted = false;
  }

  void ReadCount(GameRecord& game) {
    SkipToData(Item::kCount);
    trace.gameLines.back().countFiller = FillerOffset();
    int32_t count = input.ReadNumber();
    trace.gameLines.back().countToken = input.TokenStart();
    CheckIndex(count, INT16_MIN, INT16_MAX, kAtCountRange);
    GiveResultRoom(game, tournament.memory, count);
    game.resultCount = static_cast<int16_t>(count);
    input.SkipLine();
    lineStarted = false;
  }

  void ReadResult(ResultRecord& result) {
    SkipToData(Item::kResult);
    if (!lineStarted) [[unlikely]] ++trace.resultsPastEnd;
    trace.resultAt.push_back(FillerOffset());
    result.points = input.ReadNumber();
    // The name is everything after the number, its leading blanks included.
    const std::size_t start = input.Position();
    std::string_view name = input.ReadText(kMaxTextLength);
    if (TextWasCut(name)) [[unlikely]] {
      trace.cutNames.push_back({trace.resultAt.size() - 1, start});
    }
    input.SkipLine();
    lineStarted = false;
    // The number of the name, registered now if it is new.
    result.playerId = tournament.RegisterPlayer(name);
    // A new name's player: where its name came first.
    if (trace.nameFirstAt.size() < static_cast<std::size_t>(tournament.playerCount)) {
      trace.nameFirstAt.push_back(trace.resultAt.back());
    }
    result.subjectiveLevel = 1;
  }

  void ReadGame(int16_t k) {
    // The capacity is checked before anything of the game is read.
    CheckIndex(k, 1, kMaxGames, kAtGameIndex);
    GameRecord* game = NewGameRecord(tournament.memory, 0);
    tournament.games[k] = game;
    trace.gameLines.push_back({.firstResult = trace.resultAt.size()});
    ReadTitle(*game);
    ReadCount(*game);
    game->gameLevel = 1;

    if (game->resultCount > 0) {
      const ResultProgress progress(game->resultCount);
      for (int16_t i = 1; i <= game->resultCount; ++i) {
        // The 101st result stops the run before its line is read.
        trace.item = Item::kResult;
        trace.result = i;
        CheckIndex(i, 1, kMaxResults, kAtResultIndex);
        ResultRecord* result = NewResultRecord(tournament.memory);
        game->results[i] = result;
        ReadResult(*result);
        progress.Show();
      }
    }
    ShowGamesRead(k);
    // Skips the comments after the game and consumes the filler of the next
    // title line.
    SkipToData(Item::kTitle);
  }

 private:
  Tournament& tournament;
  ResultsInput& input;
  ReaderTrace& trace;
  // True while the filler of the current data line has been read but the
  // rest of the line has not.
  bool lineStarted = false;
};

}  // namespace

void ReadResultsFile(FileSystem& files, std::string_view baseName, Tournament& tournament) {
  ReaderTrace& trace = tournament.trace;
  // Opened for reading only; the results file is never written.
  trace.phase = ReaderTrace::Phase::kOpening;
  std::unique_ptr<InputFile> file = files.OpenForReading(JoinFileName(baseName, ".DAT"));
  trace.phase = ReaderTrace::Phase::kReading;
  ShowReadingStarted();
  // The message is on the screen before the first byte is read, so that a
  // source that keeps the read waiting (a FIFO, a device) shows it.
  std::string bytes;
  try {
    bytes = file->ReadAll();
  } catch (const std::bad_alloc&) {
    RaiseRuntimeError(203, kAtReadMemory);
  }
  trace.form = tournament.input.Start(std::move(bytes));
  // Room for every result, name and game a file may hold, taken at once:
  // growing by doubling would copy each list several times and hold the
  // old and the new room together, and room not filled is never touched.
  trace.resultAt.reserve(INT16_MAX);
  trace.nameFirstAt.reserve(kMaxPlayers);
  trace.gameLines.reserve(kMaxGames);
  tournament.SetEncoding(trace.form.fromUtf8 ? TextEncoding::kUtf8 : TextEncoding::kAsRead);

  Reader reader(tournament);
  reader.SkipToData(Item::kTitle);
  while (!tournament.input.AtEnd()) {
    tournament.gameCount = CheckedAdd16(tournament.gameCount, 1, kAtGameCount);
    reader.ReadGame(tournament.gameCount);
  }
  file->Close();
  trace.phase = ReaderTrace::Phase::kRead;

  for (int i = 1; i <= tournament.playerCount; ++i) {
    PlayerRecord& player = tournament.PlayerAt(i);
    player.strength = 0;
    player.nameId = static_cast<int16_t>(i);
  }
}
