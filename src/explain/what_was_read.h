// What the reader made of a line that is not written as the format wants:
// a data line without its leading blank, and points written with a
// thousands separator.
#ifndef QUIRALEN_EXPLAIN_WHAT_WAS_READ_H_
#define QUIRALEN_EXPLAIN_WHAT_WAS_READ_H_

#include "explain/explanation_text.h"

#include <string>
#include <string_view>

#include "data/results_reader.h"

/// What was read of a data line whose first character was taken as the
/// filler, to end the warning at that line: "; gelesen: 80 Punkte für
/// „Jürgen Müller“", "; gelesen: die Anzahl 129 aus Zeile 3", "; gelesen:
/// der Titel „artie 2“". Empty when the line is none of the games read,
/// and for a NUL filler (UTF-16 read byte for byte).
std::string ReadInsteadOf(const ResultsFile& f, const ReaderTrace::OddFiller& odd);

/// The groups of three digits, each after one blank, with which a name
/// begins (" 250 000 Anna" gives "250 000"): the rest of points written
/// with a thousands separator. Empty when the name begins otherwise.
std::string_view ThousandsGroups(std::string_view name);

#endif  // QUIRALEN_EXPLAIN_WHAT_WAS_READ_H_
