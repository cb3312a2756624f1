// The warnings about a results file that a run read in full: what is legal
// but most likely a typing mistake (no game, results that the file's end
// left missing, results without a name, titles and names cut at 50
// characters, a name twice in one game, names that differ only in letter
// case, blanks, the spelling of umlauts or their diacritics
// (names_alike_by_key.h), names likely one player's and names with an
// invisible character or a space of another kind (names_alike.h), a name
// that begins with a number, odd fillers and empty lines), then what the
// file's encoding looks like (encoding_warnings.h).
#ifndef QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_
#define QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_

#include "explain/explanation_text.h"

/// Warns of a file without games, of results that the file's end left
/// missing, of results without a name, of titles and names cut at 50
/// characters, of a name twice in one game, of names that differ only in
/// letter case, blanks or tabs, in the spelling of umlauts and ß or in their
/// diacritics (names_alike_by_key.h), of names likely one player's and of
/// names with a space of another kind or an invisible character
/// (names_alike.h), of a name that begins with a number and a blank, of
/// data lines whose filler is no blank or tab, of empty lines, and then
/// WarnAboutEncoding.
/// Everything goes to the file's diagnostics.
void WarnAboutReadResults(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_RESULTS_WARNINGS_H_
