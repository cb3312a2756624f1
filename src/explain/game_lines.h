// Where the reader found each game's lines, a game as a message names it,
// and a likely cause with the sentence that names its line. Every
// explanation that blames a game uses these; the hints at a game's lines
// that look mistyped are in game_line_hints.h.
#ifndef QUIRALEN_EXPLAIN_GAME_LINES_H_
#define QUIRALEN_EXPLAIN_GAME_LINES_H_

#include <cstddef>
#include <string>
#include <utility>

#include "data/results_reader.h"
#include "explain/explanation_text.h"

/// Where game k's lines were found; all kNoPlace for a game not begun.
ReaderTrace::GameLines LinesOfGame(const ResultsFile& f, int k);
/// The lines of the game being read.
ReaderTrace::GameLines LinesOfLastGame(const ResultsFile& f);
/// The filler offset of game k's title line, or kNoPlace.
std::size_t TitleAt(const ResultsFile& f, int k);
/// "Partie 3 „Titel“ (Zeile 7)", the game named by its number, title and
/// line.
std::string OfGame(const ResultsFile& f, int k);
/// Where game k's result i stands in the reader's list of result lines.
std::size_t ResultEntry(const ResultsFile& f, int k, int i);
/// The filler offset of game k's result i; kNoPlace when unknown.
std::size_t ResultLineAt(const ResultsFile& f, int k, int i);
/// The filler offset of the result line where player n's name came first;
/// kNoPlace when unknown.
std::size_t NameFirstAt(const ResultsFile& f, int n);

/// A likely cause, as a hint at its line; no text when none is known.
/// `why` says it in a few words for the error's own line ("die Anzahl
/// fehlt"), or is empty.
struct Cause {
  Cause() = default;
  Cause(std::size_t at, std::string hint, std::string inFewWords = {})
      : offset(at), text(std::move(hint)), why(std::move(inFewWords)) {}

  std::size_t offset = kNoPlace;
  std::string text;
  std::string why;
};

/// The sentence that ends an error whose cause stands on another line; ""
/// for kNoPlace.
std::string ChangeLine(const ResultsFile& f, std::size_t offset);
/// The same for a cause, with its few words when it has them: " Zu ändern
/// ist wahrscheinlich Zeile 2: die Anzahl fehlt."
std::string ChangeLine(const ResultsFile& f, const Cause& cause);

#endif  // QUIRALEN_EXPLAIN_GAME_LINES_H_
