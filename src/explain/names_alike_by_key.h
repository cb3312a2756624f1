// Names that are one key apart from being the same: they differ only in
// letter case, blanks or tabs, in the spelling of umlauts and ß, or in
// their diacritics. A name table compared byte for byte holds them as
// different players; the warnings after a complete run name each pair.
#ifndef QUIRALEN_EXPLAIN_NAMES_ALIKE_BY_KEY_H_
#define QUIRALEN_EXPLAIN_NAMES_ALIKE_BY_KEY_H_

#include "explain/explanation_text.h"

/// Warns of every name that differs from an earlier one only in letter
/// case, blanks or tabs (Unicode case folding in a UTF-8 file), then of
/// those that differ only in the spelling of umlauts and ß (ä/ae, ß/ss),
/// then of those that differ only in their diacritics or case (ü/u, é/e):
/// each later name once per kind, at its first line, with the earlier
/// name's line; a pair that a later kind tells better (ß and ss fold to one)
/// is left to it, and a name told of already gets no warning for its marks.
void WarnAboutNamesAlikeByKey(const ResultsFile& f);

#endif  // QUIRALEN_EXPLAIN_NAMES_ALIKE_BY_KEY_H_
