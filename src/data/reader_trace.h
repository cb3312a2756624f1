// Where the reader found things in the held text, for the diagnostics.
#ifndef QUIRALEN_DATA_READER_TRACE_H_
#define QUIRALEN_DATA_READER_TRACE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/held_text_preparation.h"

/// Ascending places in the held text, held in 32 bits while every place
/// fits (a file below 4 GiB, as almost every file is), in 64 from the first
/// one that does not.
class HeldPlaces {
 public:
  void reserve(std::size_t count) { narrow_.reserve(count); }
  void push_back(std::size_t place) {
    if (!wide_.empty() || place > UINT32_MAX) {
      if (wide_.empty()) {
        wide_.assign(narrow_.begin(), narrow_.end());
        std::vector<uint32_t>().swap(narrow_);
      }
      wide_.push_back(place);
      return;
    }
    narrow_.push_back(static_cast<uint32_t>(place));
  }
  std::size_t size() const { return wide_.empty() ? narrow_.size() : wide_.size(); }
  bool empty() const { return size() == 0; }
  std::size_t operator[](std::size_t entry) const {
    return wide_.empty() ? narrow_[entry] : wide_[entry];
  }
  std::size_t back() const { return (*this)[size() - 1]; }
  /// The entry that holds exactly this place; size() when none does.
  std::size_t EntryOf(std::size_t place) const {
    if (!wide_.empty()) return EntryAmong(wide_, place);
    return place > UINT32_MAX ? size() : EntryAmong(narrow_, place);
  }

 private:
  template <typename Place>
  static std::size_t EntryAmong(const std::vector<Place>& places, std::size_t place) {
    const auto found = std::lower_bound(places.begin(), places.end(), place);
    return found != places.end() && *found == place ? static_cast<std::size_t>(found - places.begin())
                                                    : places.size();
  }

  std::vector<uint32_t> narrow_;
  std::vector<std::size_t> wide_;
};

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
  // Where one game's lines were found; kNoPlace for what was not read yet.
  struct GameLines {
    std::size_t titleFiller = kNoPlace;  // the filler of its title line
    std::size_t countFiller = kNoPlace;  // the filler of its count line
    std::size_t countToken = kNoPlace;   // where its count's token began
    std::size_t firstResult = 0;         // its first entry in resultAt
  };
  // Per game k at [k - 1].
  std::vector<GameLines> gameLines;
  // The filler of every result line, in file order.
  HeldPlaces resultAt;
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

#endif  // QUIRALEN_DATA_READER_TRACE_H_
