// The input phase: asks for the base name and reads the results file into
// the tables, byte by byte as the file format says.
#ifndef QUIRALEN_DATA_RESULTS_READER_H_
#define QUIRALEN_DATA_RESULTS_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_settings.h"
#include "base/runtime_error.h"
#include "data/results_input.h"

/// Where the reader found things in the held text, for the diagnostics. Only
/// byte offsets are kept while reading; lines are counted when a message
/// needs them.
struct ReaderTrace {
  enum class Phase { kBeforeOpen, kOpening, kReading, kRead };
  enum class Item { kTitle, kCount, kResult };
  struct OddFiller {
    std::size_t offset;  // of the filler byte
    Item item;           // the line it began
  };
  static constexpr std::size_t kMaxOddFillers = 200;

  Phase phase = Phase::kBeforeOpen;
  Item item = Item::kTitle;     // what is being read
  int16_t result = 0;           // the result being read, from 1
  // Where one game's lines were found; kNotRead for what was not read yet.
  static constexpr std::size_t kNotRead = static_cast<std::size_t>(-1);
  struct GameLines {
    std::size_t titleFiller = kNotRead;  // the filler of its title line
    std::size_t countFiller = kNotRead;  // the filler of its count line
    std::size_t countToken = kNotRead;   // where its count's token began
    std::size_t firstResult = 0;         // its first entry in resultAt
  };
  // Per game k at [k - 1].
  std::vector<GameLines> gameLines;
  // The filler of every result line, in file order.
  std::vector<std::size_t> resultAt;
  // Per player number n at [n - 1]: the result line where its name came first.
  std::vector<std::size_t> nameFirstAt;
  // Data lines whose filler is no blank or tab (the first ones), and how many.
  std::vector<OddFiller> oddFillers;
  std::size_t oddFillerCount = 0;
  // Result lines that the file's end left empty (0 points, the empty name).
  std::size_t resultsPastEnd = 0;
  // Titles and names that went on beyond 50 characters, where their text
  // begins; a name with the entry of its result in resultAt.
  struct CutName {
    std::size_t result;
    std::size_t start;
  };
  std::vector<std::size_t> cutTitles;
  std::vector<CutName> cutNames;
  TextPreparation form;
};

/// The trace of the last read.
const ReaderTrace& TheReaderTrace();

/// The results file as the reader holds it (kept after reading, until the
/// next start-up).
const ResultsInput& TheResultsInput();

/// Clears the reader's state (start-up).
void ResetReader();

/// The number of the name; a new name is registered in the name table and
/// gets its player record, entry playerCount of players, with strength 0.
/// 201 beyond 5000 names or 60000 pool characters, 203 without memory.
int16_t RegisterPlayer(std::string_view name);

/// The whole input phase: prompt, open, read every game, close, and give
/// every player its starting values. Raises the file's error number, 106,
/// 201 or 203.
void ReadResultsFile();

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace reader_site {
inline constexpr Site kAtGameIndex{unit::kReader, 0x0011};
inline constexpr Site kAtResultIndex{unit::kReader, 0x0012};
inline constexpr Site kAtCountRange{unit::kReader, 0x0013};
}  // namespace reader_site

#endif  // QUIRALEN_DATA_RESULTS_READER_H_
