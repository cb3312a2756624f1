// What the warnings say of a results file's encoding: damaged UTF-8, a
// whole file that looks like Windows-1252, UTF-16 that breaks or has no
// mark.
#ifndef QUIRALEN_EXPLAIN_ENCODING_WARNINGS_H_
#define QUIRALEN_EXPLAIN_ENCODING_WARNINGS_H_

#include "explain/explanation_text.h"

#include <string>
#include <string_view>

/// Warns of a file read byte for byte that looks like Windows-1252, then
/// TellAboutEncoding. Part of WarnAboutReadResults, after a complete read.
void WarnAboutEncoding(const ResultsFile& f);

/// Tells what the reader noticed of the file's encoding: UTF-8 broken by a
/// few bytes or cut inside a character, a UTF-16 mark whose text breaks,
/// UTF-16 without its mark (a hint after a failure, else a warning). Part
/// of WarnAboutEncoding; after a failure called by itself.
void TellAboutEncoding(const ResultsFile& f, bool failed);

/// Bytes read as Windows-1252, in UTF-8; a byte without a character stays
/// as it is.
std::string AsWindows1252(std::string_view bytes);

#endif  // QUIRALEN_EXPLAIN_ENCODING_WARNINGS_H_
