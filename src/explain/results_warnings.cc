#include "explain/results_warnings.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/diagnostics.h"
#include "base/held_text.h"
#include "base/system_remedies.h"
#include "base/text_file.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/encoding_warnings.h"
#include "explain/explanation_text.h"
#include "explain/count_line_hints.h"
#include "explain/game_lines.h"
#include "explain/spreadsheet_hints.h"
#include "explain/what_was_read.h"
#include "explain/names_alike.h"
#include "explain/names_alike_by_key.h"

namespace {

using Item = ReaderTrace::Item;

// Every warning waits for the held text, whose lines it counts.
void Warn(const ResultsFile& f, std::size_t offset, std::string text) {
    f.out.Warning(offset, std::move(text));
}

// True for the results that the file's end left empty: the last ones of
// the last game.
bool PastEnd(const ResultsFile& f, int k, int i) {
  const std::size_t pastEnd = f.Trace().resultsPastEnd;
  return k == f.tournament.gameCount && static_cast<std::size_t>(f.tournament.games[k]->resultCount - i) < pastEnd;
}

bool IsNameless(std::string_view name) { return WithoutOuterBlanks(name).empty(); }

std::string LineNumber(const ResultsFile& f, std::size_t offset) {
  return NumberText(static_cast<long long>(f.LineOf(offset)));
}

// A text of the file shown with at most 60 characters.
std::string QuotedShort(const ResultsFile& f, std::string_view text) {
  constexpr std::size_t kShown = 60;
  // Cut by characters: a cut inside a UTF-8 character would show its bytes.
  const std::string_view shown = HeldPrefix(text, kShown, f.Encoding());
  return shown.size() == text.size() ? f.Quoted(text) : f.Quoted(shown) + "…";
}


void WarnAboutNoGame(const ResultsFile& f) {
  if (f.tournament.gameCount > 0) return;
  Warn(f, kNoPlace, "Die Ergebnisdatei enthält keine Partie (sie ist leer oder hat nur "
                 "Kommentarzeilen); die Auswertungen bleiben ohne Spieler.");
}

void WarnAboutMissingResults(const ResultsFile& f) {
  const std::size_t missing = f.Trace().resultsPastEnd;
  if (missing == 0 || f.tournament.gameCount == 0) return;
  const GameRecord& game = *f.tournament.games[f.tournament.gameCount];
  const long long found = game.resultCount - static_cast<long long>(missing);
  Warn(f, LinesOfGame(f, f.tournament.gameCount).countFiller,
       "Die " + OfGame(f, f.tournament.gameCount) + " hat laut dieser Zeile " + NumberText(game.resultCount) +
           " Ergebnisse, die Datei enthält aber nur " + NumberText(found) + "; " +
           (missing == 1 ? "das fehlende zählt"
                         : "die " + NumberText(static_cast<long long>(missing)) + " fehlenden zählen") +
           " als Spieler ohne Namen mit 0 Punkten.");
}

void WarnAboutNamelessResults(const ResultsFile& f) {
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const std::string_view name = f.tournament.names.GetName(game.results[i]->playerId);
      if (PastEnd(f, k, i) || !IsNameless(name)) continue;
      Warn(f, ResultLineAt(f, k, i),
           name.empty() ? "Das Ergebnis hat keinen Namen; alle Ergebnisse ohne Namen zählen für "
                          "denselben Spieler."
                        : "Das Ergebnis hat keinen Namen, nur Leerzeichen oder Tabulatoren.");
    }
  }
}

// The same name twice in one game: the later lines, each with the first.
void WarnAboutRepeatedNames(const ResultsFile& f) {
  // Per player: the last game it was met in and its first line there.
  std::vector<int16_t> gameOf(static_cast<std::size_t>(f.tournament.playerCount) + 1, 0);
  std::vector<std::size_t> firstAt(static_cast<std::size_t>(f.tournament.playerCount) + 1, kNoPlace);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const int16_t n = game.results[i]->playerId;
      const std::size_t at = ResultLineAt(f, k, i);
      const std::size_t slot = static_cast<std::size_t>(n);
      if (gameOf[slot] != k) {
        gameOf[slot] = static_cast<int16_t>(k);
        firstAt[slot] = at;
        continue;
      }
      const std::string_view name = f.tournament.names.GetName(n);
      if (PastEnd(f, k, i) || IsNameless(name)) continue;
      Warn(f, at, "Der Name " + f.Quoted(name) + " steht in der " + OfGame(f, k) + " schon in Zeile " +
                   LineNumber(f, firstAt[slot]) + "; beide Ergebnisse zählen für denselben Spieler.");
    }
  }
}

// Where names and titles are cut, in characters of the held text.
constexpr std::size_t kLimit = static_cast<std::size_t>(kMaxTextLength);

void WarnAboutCutTitles(const ResultsFile& f) {
  for (std::size_t start : f.Trace().cutTitles) {
    const std::string_view written = f.RestOfLine(start);
    Warn(f, start, "Der Titel ist länger als " + NumberText(kMaxTextLength) + " Zeichen; es gilt nur " +
                    f.Quoted(HeldPrefix(written, kLimit, f.Encoding())) + ", der Rest " +
                    QuotedShort(f, written.substr(HeldPrefixLength(written, kLimit, f.Encoding()))) +
                    " wird überlesen.");
  }
}

// Per entry of resultAt: where its name's text begins when it was cut,
// else kNoPlace.
std::vector<std::size_t> CutNameStarts(const ResultsFile& f) {
  const ReaderTrace& trace = f.Trace();
  std::vector<std::size_t> starts(trace.resultAt.size(), kNoPlace);
  for (const ReaderTrace::CutName& cut : trace.cutNames) {
    if (cut.result < starts.size()) starts[cut.result] = cut.start;
  }
  return starts;
}

// One way a player's name is written, and the line where it came first.
struct WrittenName {
  std::string_view text;
  std::size_t at;
};

// The warning for a cut name written in a way not met before; `first` is
// the player's first way, or nullptr when this is it.
void WarnAboutCutName(const ResultsFile& f, std::string_view text, bool cut, std::size_t at, const WrittenName* first) {
  if (first != nullptr) {
    Warn(f, at, "Der Name " + QuotedShort(f, text) + " wird auf " + NumberText(kMaxTextLength) +
                 " Zeichen gekürzt und fällt so mit " + QuotedShort(f, first->text) + " (Zeile " +
                 LineNumber(f, first->at) + ") zusammen; beide gelten als derselbe Spieler.");
  } else if (cut) {
    Warn(f, at, "Der Name ist länger als " + NumberText(kMaxTextLength) + " Zeichen; es gilt nur " +
                 f.Quoted(HeldPrefix(text, kLimit, f.Encoding())) + ", der Rest " +
                 QuotedShort(f, text.substr(HeldPrefixLength(text, kLimit, f.Encoding()))) +
                 " wird überlesen.");
  }
}

// A cut name is told once per way it is written, at its first line; when
// the cut makes it one player with a name written otherwise (cut as well,
// or of exactly 50 characters), both lines are named.
void WarnAboutCutNames(const ResultsFile& f) {
  if (f.Trace().cutNames.empty()) return;
  const std::vector<std::size_t> starts = CutNameStarts(f);
  std::vector<bool> hasCut(static_cast<std::size_t>(f.tournament.playerCount) + 1, false);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    for (int i = 1; i <= f.tournament.games[k]->resultCount; ++i) {
      const std::size_t entry = ResultEntry(f, k, i);
      if (entry < starts.size() && starts[entry] != kNoPlace) {
        hasCut[static_cast<std::size_t>(f.tournament.games[k]->results[i]->playerId)] = true;
      }
    }
  }
  // Per player with a cut name: the ways its name is written, in file order.
  std::vector<std::vector<WrittenName>> ways(static_cast<std::size_t>(f.tournament.playerCount) + 1);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    for (int i = 1; i <= f.tournament.games[k]->resultCount; ++i) {
      const int16_t n = f.tournament.games[k]->results[i]->playerId;
      if (!hasCut[static_cast<std::size_t>(n)]) continue;
      const std::size_t entry = ResultEntry(f, k, i);
      const std::size_t start = entry < starts.size() ? starts[entry] : kNoPlace;
      const std::string_view text = start != kNoPlace ? f.RestOfLine(start) : f.tournament.names.GetName(n);
      std::vector<WrittenName>& known = ways[static_cast<std::size_t>(n)];
      if (std::any_of(known.begin(), known.end(),
                      [&](const WrittenName& way) { return way.text == text; })) {
        continue;
      }
      const std::size_t at = ResultLineAt(f, k, i);
      WarnAboutCutName(f, text, start != kNoPlace, at, known.empty() ? nullptr : &known.front());
      known.push_back({text, at});
    }
  }
}

// A name that begins with a number and a blank: the points were most
// likely written with a thousands separator ("1 250"). Told once per name,
// at its first line.
void WarnAboutNumberedNames(const ResultsFile& f) {
  std::vector<bool> told(static_cast<std::size_t>(f.tournament.playerCount) + 1, false);
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const int16_t n = game.results[i]->playerId;
      const std::string_view name = f.tournament.names.GetName(n);
      if (told[static_cast<std::size_t>(n)] || PastEnd(f, k, i) || !StartsWithInteger(name, false)) {
        continue;
      }
      told[static_cast<std::size_t>(n)] = true;
      const std::string_view rest = WithoutOuterBlanks(name);
      const std::size_t digits = rest.find_first_not_of("0123456789");
      const std::string points = NumberText(game.results[i]->points);
      std::string_view group = rest.substr(0, digits);
      std::string example;
      // Groups of three digits after the blank are thousands: "1 250" is
      // 1250, "1 250 000" is 1250000.
      const std::string_view groups = ThousandsGroups(name);
      if (!groups.empty() && points.find_first_not_of("-0123456789") == std::string::npos) {
        group = groups;
        std::string joined;
        for (char c : groups) {
          if (c != ' ') joined += c;
        }
        example = " (" + points + joined + ", nicht " + points + " " + std::string(groups) + ")";
      }
      Warn(f, ResultLineAt(f, k, i),
           "Der Name " + f.Quoted(name) + " beginnt mit einer Zahl und einem Leerzeichen: die "
           "Punkte enden am ersten Leerzeichen, hier sind es also " + points + ", und " +
               f.Quoted(group) + " gehört zum Namen. Punkte werden ohne Tausendertrennzeichen "
               "geschrieben" + example + ".");
    }
  }
}

void WarnAboutOddFillers(const ResultsFile& f) {
  const ReaderTrace& trace = f.Trace();
  for (const ReaderTrace::OddFiller& odd : trace.oddFillers) {
    const char filler = f.HeldByte(odd.offset);
    if (filler == '\r') {
      Warn(f, odd.offset, odd.item == Item::kTitle
                           ? "Leerzeile zwischen Partien: sie wird als Füllzeichen "
                             "der folgenden Titelzeile gelesen, die Zeile danach "
                             "wird Teil des Titels."
                           : "Leerzeile innerhalb einer Partie.");
    } else {
      Warn(f, odd.offset, "Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes "
                       "Zeichen " + f.QuotedCharacter(odd.offset) +
                       " wird als Füllzeichen überlesen" + ReadInsteadOf(f, odd) + ".");
    }
  }
  f.out.MoreWarnings(trace.oddFillerCount - trace.oddFillers.size());
}

}  // namespace

void WarnAboutReadResults(const ResultsFile& f) {
  WarnAboutSpreadsheetExport(f);
  WarnAboutNoGame(f);
  WarnAboutMissingResults(f);
  WarnAboutNamelessResults(f);
  WarnAboutCutTitles(f);
  WarnAboutCutNames(f);
  WarnAboutRepeatedNames(f);
  WarnAboutNamesAlikeByKey(f);
  const std::vector<std::string> names = NamesInUtf8(f);
  WarnAboutInvisibleCharacters(f, names);
  WarnAboutSpellingsAlike(f, names);
  WarnAboutNumberedNames(f);
  WarnAboutCountLines(f);
  WarnAboutOddFillers(f);
  WarnAboutEncoding(f);
}
