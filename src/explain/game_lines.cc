#include "explain/game_lines.h"

#include <cstddef>
#include <string>

#include "base/text_file.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/explanation_text.h"

static_assert(kNoPlace == kNoPlace, "what the reader did not read has no place");

// Where game k's lines were found; all kNoPlace for a game not begun.
ReaderTrace::GameLines LinesOfGame(const ResultsFile& f, int k) {
  const ReaderTrace& trace = f.Trace();
  return k >= 1 && static_cast<std::size_t>(k) <= trace.gameLines.size()
             ? trace.gameLines[k - 1]
             : ReaderTrace::GameLines{};
}

// The lines of the game being read.
ReaderTrace::GameLines LinesOfLastGame(const ResultsFile& f) {
  const ReaderTrace& trace = f.Trace();
  return trace.gameLines.empty() ? ReaderTrace::GameLines{} : trace.gameLines.back();
}

// The filler offset of game k's title line, or kNoPlace.
std::size_t TitleAt(const ResultsFile& f, int k) { return LinesOfGame(f, k).titleFiller; }

// "Partie 3 „Titel“ (Zeile 7)", the game named by its number, title and
// line.
std::string OfGame(const ResultsFile& f, int k) {
  std::string text = "Partie " + NumberText(k);
  if (k >= 1 && k <= f.tournament.gameCount && f.tournament.games[k] != nullptr) {
    text += " " + f.Quoted(f.tournament.games[k]->title.view());
  }
  const std::size_t at = TitleAt(f, k);
  if (at != kNoPlace) text += " (Zeile " + NumberText(static_cast<long long>(f.LineOf(at))) + ")";
  return text;
}

std::size_t ResultEntry(const ResultsFile& f, int k, int i) {
  return LinesOfGame(f, k).firstResult + static_cast<std::size_t>(i) - 1;
}

std::size_t ResultLineAt(const ResultsFile& f, int k, int i) {
  const ReaderTrace& trace = f.Trace();
  const std::size_t entry = ResultEntry(f, k, i);
  return entry < trace.resultAt.size() ? trace.resultAt[entry] : kNoPlace;
}

std::size_t NameFirstAt(const ResultsFile& f, int n) {
  const ReaderTrace& trace = f.Trace();
  return static_cast<std::size_t>(n) <= trace.nameFirstAt.size() ? trace.nameFirstAt[n - 1]
                                                                 : kNoPlace;
}

// The sentence that ends an error whose cause stands on another line.
std::string ChangeLine(const ResultsFile& f, std::size_t offset) {
  if (offset == kNoPlace) return {};
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(f.LineOf(offset))) + ".";
}

std::string ChangeLine(const ResultsFile& f, const Cause& cause) {
  if (cause.offset == kNoPlace) return {};
  if (cause.why.empty()) return ChangeLine(f, cause.offset);
  return " Zu ändern ist wahrscheinlich Zeile " +
         NumberText(static_cast<long long>(f.LineOf(cause.offset))) + ": " + cause.why + ".";
}
