// What the explanations of every phase share: the results file as they
// read it (the held text with the line numbers, characters and lines that
// a message quotes of it), and the words for a number and for a file's
// faults.
#ifndef QUIRALEN_EXPLAIN_EXPLANATION_TEXT_H_
#define QUIRALEN_EXPLAIN_EXPLANATION_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/held_text.h"
#include "data/reader_trace.h"
#include "data/tournament.h"

/// The results file as an explanation reads it: the run's tournament with
/// its held text and the reader's trace, and the diagnostics that are told
/// about it. Made, it hands the diagnostics the file's name and held text.
class ResultsFile {
 public:
  ResultsFile(const Tournament& tournament, std::string_view baseName, Diagnostics& out);

  const Tournament& tournament;
  Diagnostics& out;

  /// The results file's text as the reader holds it.
  std::string_view Text() const { return tournament.Text(); }
  TextEncoding Encoding() const { return tournament.Encoding(); }
  const ReaderTrace& Trace() const { return tournament.trace; }
  /// A text of the file in German quotation marks, made safe for a
  /// terminal.
  std::string Quoted(std::string_view bytes) const { return ::Quoted(bytes, Encoding()); }
  /// The line of the held text that holds the offset, from 1.
  std::size_t LineOf(std::size_t offset) const { return out.PlaceOf(offset).line; }
  /// The byte at an offset of the held text; NUL beyond its end.
  char HeldByte(std::size_t offset) const;
  /// The character at an offset of the held text in quotation marks; in a
  /// UTF-8 text the whole character, and beyond ASCII its code point beside
  /// it.
  std::string QuotedCharacter(std::size_t offset) const;
  /// The bytes of the held text from the offset to its line end.
  std::string_view RestOfLine(std::size_t offset) const;
  /// The bytes of the line that holds the offset, from its first byte to
  /// its line end.
  std::string_view LineAround(std::size_t offset) const;
  /// The data line after the one that holds the offset, comment lines
  /// skipped, without its filler; empty at the end of the file.
  std::string_view NextDataLine(std::size_t offset) const;
  /// Where the data line after the one that holds the offset begins,
  /// comment lines skipped; kNoPlace at the end of the file.
  std::size_t NextDataLineAt(std::size_t offset) const;
};

/// A number in decimal digits.
std::string NumberText(long long value);
/// Who holds the lock that refused a file: "Die Datei ist von einem
/// anderen Prozess gesperrt" with the holder's command name and process
/// number, or the words that it cannot be known which process it is.
std::string LockedByAnotherProcess(const LockHolder& holder);
/// True for a blank or a tab.
bool IsBlankOrTab(char byte);
/// A text without the blanks and tabs before and after it.
std::string_view WithoutOuterBlanks(std::string_view name);
/// A data line without its filler.
std::string_view AfterFiller(std::string_view line);
/// True when the text begins, after blanks and tabs, with a decimal integer
/// as the reader reads one (of any size), followed by nothing (`alone`) or
/// by a blank or tab and more.
bool StartsWithInteger(std::string_view text, bool alone);
/// Why a name cannot be reached when a step on the way is a file and no
/// directory, or symbolic links lead round in a loop; "" otherwise.
std::string PathFaultReason(const std::string& name);
/// What a file error number means, in a sentence.
std::string ReasonOfFileError(int number);

#endif  // QUIRALEN_EXPLAIN_EXPLANATION_TEXT_H_
