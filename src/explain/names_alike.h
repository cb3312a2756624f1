// Two spellings that are most likely one player (a hyphen for a blank, the
// surname first with a comma, a letter doubled or written once, two
// neighbouring letters swapped), and names that hold a character that looks
// like a blank or like nothing but is none: the warnings after a complete
// run that a name table compared byte for byte cannot give by itself.
#ifndef QUIRALEN_EXPLAIN_NAMES_ALIKE_H_
#define QUIRALEN_EXPLAIN_NAMES_ALIKE_H_

#include "explain/explanation_text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// How the rarer of two spellings differs from the other.
enum class SpellingDifference {
  kHyphenOrBlank,   // "Hans-Peter Müller" for "Hans Peter Müller"
  kNameOrder,       // "Müller, Jürgen" for "Jürgen Müller"
  kDoubledLetter,   // "Mülller" for "Müller"
  kSingleLetter,    // "Müler" for "Müller"
  kSwappedLetters,  // "Mülelr" for "Müller"
};

/// Two names that are likely one player: `rarer` stands in fewer games
/// than `other` (indices into the names given).
struct SpellingsAlike {
  std::size_t rarer;
  std::size_t other;
  SpellingDifference difference;
};

/// The pairs of names (UTF-8 in NFC) that differ, once case folded, only by
/// hyphens and blanks, by the order of surname and first names around one
/// comma, by one letter doubled or one double letter written once, or by
/// two neighbouring letters swapped, where one of them stands in fewer
/// `games` than the other. A pair is left out when either name has fewer
/// than 4 letters, when the letters changed stand in a word of fewer than 3
/// letters, and when the names differ only in case and blanks (another
/// warning tells that); digits are never changed. Each pair once, in the
/// order of the rarer name, then the other. Takes time linear in the
/// number of names.
std::vector<SpellingsAlike> FindSpellingsAlike(const std::vector<std::string>& names,
                                               const std::vector<int>& games);

/// The first character of a UTF-8 name that looks like a blank or like
/// nothing but is neither a blank nor a tab: a space of another kind (Zs:
/// U+00A0, U+2009, U+3000), a line or paragraph separator, or an invisible
/// format character of no direction (U+200B, U+2060, U+FEFF, U+00AD); 0
/// for none. The joiners U+200C and U+200D, the tags of a flag and the
/// marks that set a direction are a part of their text and not counted.
char32_t FirstInvisibleCharacter(std::string_view name);

/// True for a character of the kinds FirstInvisibleCharacter finds that is
/// a space (Zs, Zl, Zp), false for an invisible format character.
bool IsSpaceLike(char32_t character);

/// The run's names in UTF-8, player n's at n (nothing at 0): a code page
/// 437 name as the text it stands for.
std::vector<std::string> NamesInUtf8(const ResultsFile& f);

/// Warns, for every name of the run that holds a character
/// FirstInvisibleCharacter finds, at its first line: of the name that it
/// then looks like, when there is one, else of the character alone (not
/// for a wide space, U+3000, which is the blank of East Asian text).
/// `names[n]` is player n's name in UTF-8.
void WarnAboutInvisibleCharacters(const ResultsFile& f, const std::vector<std::string>& names);

/// Warns of every pair that FindSpellingsAlike finds among the run's
/// players, at the rarer name's first line, with the other's line and how
/// many games each stands in. `names[n]` is player n's name in UTF-8.
void WarnAboutSpellingsAlike(const ResultsFile& f, const std::vector<std::string>& names);

#endif  // QUIRALEN_EXPLAIN_NAMES_ALIKE_H_
