#include "explain/what_was_read.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/held_text.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/results_input.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

using Item = ReaderTrace::Item;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the reader's number after a filler began: the bytes of 32 or less
// after the filler's character skipped, line ends included, as the reader
// skips them.
std::size_t NumberAfterFiller(const ResultsFile& f, std::size_t filler) {
  const std::string_view held = f.Text();
  std::size_t at = filler + 1;
  if (f.Encoding() == TextEncoding::kUtf8) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(held, filler, codePoint);
    at = filler + (length > 0 ? length : 1);
  }
  while (at < held.size() && static_cast<unsigned char>(held[at]) <= 32 && held[at] != kEndOfData) {
    ++at;
  }
  return at;
}

// " aus Zeile 4" when what was read stands on a later line than the filler.
std::string FromLine(const ResultsFile& f, std::size_t filler, std::size_t read) {
  if (read >= f.Text().size() || f.LineOf(read) == f.LineOf(filler)) return {};
  return " aus Zeile " + NumberText(static_cast<long long>(f.LineOf(read)));
}

// The game whose result has that entry in the reader's list; 0 when none.
int GameOfResult(const ResultsFile& f, std::size_t entry) {
  const std::vector<ReaderTrace::GameLines>& lines = f.Trace().gameLines;
  // The last game whose results begin at or before the entry holds it.
  const auto after = std::upper_bound(
      lines.begin(), lines.end(), entry,
      [](std::size_t e, const ReaderTrace::GameLines& game) { return e < game.firstResult; });
  const int k = static_cast<int>(after - lines.begin());
  if (k < 1 || k > f.tournament.gameCount) return 0;
  const std::size_t first = lines[static_cast<std::size_t>(k) - 1].firstResult;
  return entry - first < static_cast<std::size_t>(std::max<int16_t>(f.tournament.games[k]->resultCount, 0)) ? k
                                                                                                : 0;
}

std::string ResultRead(const ResultsFile& f, std::size_t filler) {
  const HeldPlaces& resultAt = f.Trace().resultAt;
  const std::size_t entry = resultAt.EntryOf(filler);
  if (entry == resultAt.size()) return {};
  const int k = GameOfResult(f, entry);
  if (k == 0) return {};
  const int i = static_cast<int>(entry - LinesOfGame(f, k).firstResult) + 1;
  const ResultRecord& result = *f.tournament.games[k]->results[i];
  const std::string_view name = WithoutOuterBlanks(f.tournament.names.GetName(result.playerId));
  return "; gelesen: " + NumberText(result.points) + " Punkte " +
         (name.empty() ? std::string("ohne Namen") : "für " + f.Quoted(name)) +
         FromLine(f, filler, NumberAfterFiller(f, filler));
}

}  // namespace

std::string ReadInsteadOf(const ResultsFile& f, const ReaderTrace::OddFiller& odd) {
  // A NUL filler is UTF-16 read byte for byte, which the warnings about
  // the encoding tell; what was read of it says nothing more.
  if (f.HeldByte(odd.offset) == '\0') return {};
  if (odd.item == Item::kResult) return ResultRead(f, odd.offset);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const ReaderTrace::GameLines lines = LinesOfGame(f, k);
    if (odd.item == Item::kTitle && lines.titleFiller == odd.offset) {
      return "; gelesen: der Titel " + f.Quoted(f.tournament.games[k]->title.view());
    }
    if (odd.item == Item::kCount && lines.countFiller == odd.offset) {
      return "; gelesen: die Anzahl " + NumberText(f.tournament.games[k]->resultCount) +
             FromLine(f, odd.offset, lines.countToken);
    }
  }
  return {};
}

std::string_view ThousandsGroups(std::string_view name) {
  const std::string_view rest = WithoutOuterBlanks(name);
  std::size_t end = 0;
  for (std::size_t at = 0; at + 3 <= rest.size(); at += 4) {
    if (!IsDigit(rest[at]) || !IsDigit(rest[at + 1]) || !IsDigit(rest[at + 2])) break;
    if (at + 3 < rest.size() && rest[at + 3] != ' ') break;
    end = at + 3;
  }
  return rest.substr(0, end);
}
