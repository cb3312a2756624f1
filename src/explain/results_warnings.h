// The warnings about a results file that a run read in full: what is legal
// but most likely a typing mistake (no game, results that the file's end
// left missing, results without a name, titles and names cut at 50
// characters, a name twice in one game, names that differ only in letter
// case, blanks, the spelling of umlauts or their diacritics, names likely
// one player's and names with an invisible or special space (names_alike.h),
// a name that begins with a number, odd fillers and empty lines), and what
// the file's encoding looks like (damaged UTF-8, Windows-1252, UTF-16 that
// breaks or has no mark).
#ifndef QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_
#define QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_

/// Warns of a file without games, of results that the file's end left
/// missing, of results without a name, of titles and names cut at 50
/// characters, of a name twice in one game, of names that differ only in
/// letter case, blanks or tabs, in the spelling of umlauts and ß or in their
/// diacritics, of names likely one player's and of names with a special
/// space or an invisible character (names_alike.h), of a name that begins
/// with a number and a blank, of data lines whose filler is no blank or
/// tab, of empty lines, of a file that looks like Windows-1252, and
/// TellAboutEncoding. Everything goes to TheDiagnostics().
void WarnAboutReadResults();

/// Tells what the reader noticed of the file's encoding: UTF-8 broken by a
/// few bytes or cut inside a character, a UTF-16 mark whose text breaks,
/// UTF-16 without its mark (a hint after a failure, else a warning). Part
/// of WarnAboutReadResults; after a failure called by itself.
void TellAboutEncoding(bool failed);

#endif  // QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_
