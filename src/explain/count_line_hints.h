// What a game's count line was read as when it is not what it looks like:
// a count line that holds more than its number, a result line read as the
// count because the count or the title line is missing, a count line that
// lost its leading blank, a note without "*" read as a title, and empty
// lines after the last game. The explanations of a failed run and the
// warnings after a complete one both use these.
#ifndef QUIRALEN_EXPLAIN_COUNT_LINE_HINTS_H_
#define QUIRALEN_EXPLAIN_COUNT_LINE_HINTS_H_

#include "explain/explanation_text.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "explain/game_lines.h"

/// What follows game k's count on its count line, the blank before it
/// included; empty when only blanks, tabs or other bytes of 32 or less
/// follow, when the count was
/// found on a later line, or when none was read.
std::string_view TextAfterCount(const ResultsFile& f, int k);

/// True when a text that follows a number reads as the name of a result
/// line: a blank or tab, then a name that some result line of the file has,
/// or two or more words that each begin with a capital letter ("Jürgen
/// Müller").
bool ReadsAsName(const ResultsFile& f, std::string_view afterNumber);

/// The cause that game k's count line shows, at the line to change:
/// - the count line lost its leading blank, so that its first character, a
///   digit or sign, was the filler (and the count perhaps taken from the
///   next line);
/// - the title line is missing: the title is a number alone, the count line
///   reads as a result line, and as many result lines as that number follow
///   from it on;
/// - the count is missing: the count line reads as a result line.
/// No text when none of these is so.
Cause CauseInCountLine(const ResultsFile& f, int k);

/// A line read as game k's title, when the count was looked for at
/// `countAt`, a line of text, and the line after that holds a count alone:
/// a note without "*" (or the second line of a title). At game k's title
/// line; not for a first game whose title line begins with its blank.
Cause NoteReadAsTitle(const ResultsFile& f, int k, std::size_t countAt);

/// True when game k is the last game, after another, has no results, and
/// nothing but blanks, tabs and line ends stand from its title line on.
bool EndsInEmptyLines(const ResultsFile& f, int k);

/// The one sentence at such a game's title line: the empty lines after
/// the last game begin a game without results and are to be deleted.
std::string EmptyLinesAtEnd(const ResultsFile& f, int k);

/// After a complete run: a warning at every count line that holds more
/// than its number, saying what was ignored, or that the count or the
/// title is missing and whose result is lost.
void WarnAboutCountLines(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_COUNT_LINE_HINTS_H_
