// What the program tells the user on standard error after a run: errors
// explained, hints at their likely cause and warnings, each with the file
// and line it concerns, in the form "FILE:LINE:COL: Fehler NNN: ...".
// Positions are kept as byte offsets into the results file's held text and
// turned into lines and columns only when the text is rendered.
#ifndef QUIRALEN_BASE_DIAGNOSTICS_H_
#define QUIRALEN_BASE_DIAGNOSTICS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/held_text.h"

/// Writes all the bytes to a descriptor, a short or interrupted write
/// retried; stops at the first failed write, the bytes taken so far
/// written. Needs no memory.
void WriteAll(int descriptor, std::string_view bytes);

/// Writes the run's diagnostics (Render) to a descriptor; nothing when
/// there are none, and a failed write changes nothing. When some of them
/// could not be formed, or Render finds no memory, kDiagnosticsLost follows
/// what could be written.
void WriteDiagnostics(int descriptor);

/// The one line that says that warnings or an explanation are missing; it
/// needs no memory to be written.
inline constexpr char kDiagnosticsLost[] =
    "quiralen: Hinweis: Nicht alle Warnungen und Erklärungen dieses Laufs "
    "konnten gebildet werden (zu wenig Speicher).\n";

/// Writes kDiagnosticsLost to a descriptor.
void WriteDiagnosticsLost(int descriptor);

/// A line (from 1) and column (from 1) in a held text.
struct LinePlace {
  std::size_t line;
  std::size_t column;
};

/// Where the lines of a held text begin: a line ends at a CR, and an LF
/// right after it belongs to that line end. Kept sparsely, so that the
/// index takes about 1/64 of the text's size: at every 1024th byte the line
/// that holds it and where that line begins; a place is found from the
/// mark before it by looking for the line ends in between. The text is not
/// copied and must outlive the index.
class LineIndex {
 public:
  /// No text: every offset is in line 1.
  LineIndex() = default;
  explicit LineIndex(std::string_view text);
  /// The line and column of an offset (beyond the text's end too).
  LinePlace PlaceOf(std::size_t offset) const;

 private:
  static constexpr std::size_t kStride = 1024;
  struct Mark {
    std::size_t line;
    std::size_t lineStart;
  };
  std::string_view text_;
  std::vector<Mark> marks_;
};

/// The collected diagnostics of one run.
class Diagnostics {
 public:
  /// How many warnings are shown; the rest are counted.
  static constexpr std::size_t kMaxWarningsShown = 20;

  /// Forgets everything (start of a run).
  void Reset();
  /// The name of the results file, which positions refer to.
  void SetResultsFile(std::string name) { resultsFile_ = std::move(name); }
  const std::string& ResultsFile() const { return resultsFile_; }
  /// The results file's held text, in which offsets are counted. It is not
  /// copied: its owner (the reader's input) keeps it until the next run
  /// starts, and Reset forgets it.
  void KeepResultsText(std::string_view text, TextEncoding encoding);
  std::string_view ResultsText() const { return resultsText_; }
  /// The line and column of an offset in the held text.
  LinePlace PlaceOf(std::size_t offset) const;

  /// An error of the results file at an offset, with its column or without.
  void Error(int number, std::size_t offset, bool withColumn, std::string text);
  /// An error of another file (a report), without a place in it.
  void ErrorOfFile(int number, std::string file, std::string text);
  /// A hint at the cause, at an offset of the results file (or kNoPlace).
  void Hint(std::size_t offset, std::string text);
  /// A hint about another file.
  void HintOfFile(std::string file, std::string text);
  /// A warning at an offset of the results file.
  void Warning(std::size_t offset, std::string text);
  /// A warning at an offset of the results file, with its column: the one
  /// given, or (0) the column of the offset.
  void WarningWithColumn(std::size_t offset, std::size_t column, std::string text);
  /// A warning told at a line and column of its own (the file's text as an
  /// editor shows it, where the held text counts otherwise), in file order
  /// at the offset.
  void WarningAtPlace(std::size_t offset, LinePlace place, std::string text);

  /// Warnings that were found but not kept; counted with the hidden ones.
  void MoreWarnings(std::size_t count) { moreWarnings_ += count; }

  /// Marks that some warnings or the explanation could not be formed.
  void MarkLost() { lost_ = true; }
  bool Lost() const { return lost_; }

  /// True when an error has been explained.
  bool HasError() const { return hasError_; }
  bool Empty() const { return entries_.empty(); }

  /// The lines for standard error, each ending in LF; "" when there is
  /// nothing to say.
  std::string Render() const;

 private:
  enum class Kind { kError, kHint, kWarning };
  struct Entry {
    Kind kind;
    int number;
    std::string file;  // empty: the results file
    std::size_t offset;
    bool withColumn;
    std::string text;
    std::size_t column;  // 0: the column of the offset
    std::size_t line = 0;  // 0: the line of the offset
  };

  std::string resultsFile_;
  std::string_view resultsText_;
  TextEncoding resultsEncoding_ = TextEncoding::kAsRead;
  LineIndex lines_;
  std::vector<Entry> entries_;
  std::size_t moreWarnings_ = 0;
  bool hasError_ = false;
  bool lost_ = false;
};

/// The run's diagnostics.
Diagnostics& TheDiagnostics();

/// Bytes of the results file made safe for a terminal: control bytes and
/// bytes the run cannot name as a character appear as \xNN; a UTF-8 file's
/// characters are shown as ShownName shows them.
std::string Shown(std::string_view bytes, TextEncoding encoding);

/// A file name made safe: valid UTF-8 characters as they are, control
/// bytes, the controls that change the direction of text (U+202A to U+202E,
/// U+2066 to U+2069, the marks U+200E, U+200F and U+061C) and anything else
/// as \xNN.
std::string ShownName(std::string_view bytes);

/// A text of the file in German quotation marks, made safe as Shown does.
std::string Quoted(std::string_view bytes, TextEncoding encoding);

/// A file name in German quotation marks, made safe as ShownName does.
std::string QuotedName(std::string_view bytes);

#endif  // QUIRALEN_BASE_DIAGNOSTICS_H_
