// What the explanations of every phase share: the held results text with
// the line numbers, characters and lines that a message quotes of it, and
// the words for a number and for a file's faults.
#ifndef QUIRALEN_EXPLAIN_EXPLANATION_TEXT_H_
#define QUIRALEN_EXPLAIN_EXPLANATION_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_io.h"

/// No place in the results file: a message about the file as a whole.
inline constexpr std::size_t kNoPlace = Diagnostics::kNoPlace;

/// The results file's text as the reader holds it.
std::string_view HeldResultsText();
/// Gives the diagnostics the results file's name and held text, once.
void HandOverResultsFile();
/// The line of the held text that holds the offset, from 1.
std::size_t LineOf(std::size_t offset);
/// A number in decimal digits.
std::string NumberText(long long value);
/// Who holds the lock that refused a file: "Die Datei ist von einem
/// anderen Prozess gesperrt" with the holder's command name and process
/// number, or the words that it cannot be known which process it is.
std::string LockedByAnotherProcess(const LockHolder& holder);
/// True for a blank or a tab.
bool IsBlankOrTab(char byte);
/// The byte at an offset of the held text; NUL beyond its end.
char HeldByte(std::size_t offset);
/// The character at an offset of the held text in quotation marks; in a
/// UTF-8 text the whole character, and beyond ASCII its code point beside
/// it.
std::string QuotedCharacter(std::size_t offset);
/// A text without the blanks and tabs before and after it.
std::string_view WithoutOuterBlanks(std::string_view name);
/// A data line without its filler.
std::string_view AfterFiller(std::string_view line);
/// The bytes of the held text from the offset to its line end.
std::string_view RestOfLine(std::size_t offset);
/// The bytes of the line that holds the offset, from its first byte to its
/// line end.
std::string_view LineAround(std::size_t offset);
/// The data line after the one that holds the offset, comment lines
/// skipped, without its filler; empty at the end of the file.
std::string_view NextDataLine(std::size_t offset);
/// Where the data line after the one that holds the offset begins, comment
/// lines skipped; kNoPlace at the end of the file.
std::size_t NextDataLineAt(std::size_t offset);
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
