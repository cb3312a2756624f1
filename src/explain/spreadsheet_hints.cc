#include "explain/spreadsheet_hints.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

// The data lines looked at: an export shows itself in its first lines.
constexpr std::size_t kLinesLookedAt = 40;
// The lines shown as they must look.
constexpr std::size_t kLinesShown = 3;

struct Line {
  std::size_t at;
  std::string_view text;
};

// The data lines of the held text, comments and empty lines left out; a
// line ends at a CR or an LF.
std::vector<Line> FirstDataLines(const ResultsFile& f) {
  const std::string_view held = f.Text();
  std::vector<Line> lines;
  for (std::size_t at = 0; at < held.size() && lines.size() < kLinesLookedAt;) {
    std::size_t end = held.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = held.size();
    const std::string_view text = held.substr(at, end - at);
    if (!text.empty() && text.front() != '*' && text.find_first_not_of(" \t;,\"") != text.npos &&
        text != "\x1A") {
      lines.push_back({at, text});
    }
    at = end + 1;
  }
  return lines;
}

// The fields of a line, each without blanks and quotation marks around it;
// a separator inside quotation marks belongs to its field.
std::vector<std::string> FieldsOf(std::string_view line, char separator) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"' && separator != '\t') {
      quoted = !quoted;
    } else if (c == separator && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& field : fields) field = std::string(WithoutOuterBlanks(field));
  return fields;
}

bool IsInteger(std::string_view field) {
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
  return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

// A line of the export: not begun with a blank, the separator in it, and
// a field that is a whole number (the count, the points).
bool IsExportLine(std::string_view line, char separator) {
  if (line.front() == ' ' || line.find(separator) == std::string_view::npos) return false;
  for (const std::string& field : FieldsOf(line, separator)) {
    if (IsInteger(field)) return true;
  }
  return false;
}

// The line as it must look: a blank, then its fields with a blank between.
std::string AsDataLine(std::string_view line, char separator) {
  std::string out;
  for (const std::string& field : FieldsOf(line, separator)) {
    if (!field.empty()) out += " " + field;
  }
  return out;
}

struct Export {
  char separator = 0;       // 0: none
  bool emptyFirstColumn = false;
  std::vector<Line> lines;  // the first data lines
};

Export FindExport(const ResultsFile& f) {
  Export found;
  found.lines = FirstDataLines(f);
  std::size_t best = 1;  // two lines at least
  for (char separator : {'\t', ';', ','}) {
    std::size_t count = 0;
    std::size_t emptyFirst = 0;
    for (const Line& line : found.lines) {
      if (!IsExportLine(line.text, separator)) continue;
      ++count;
      emptyFirst += line.text.front() == separator ? 1 : 0;
    }
    if (count > best) {
      best = count;
      found.separator = separator;
      found.emptyFirstColumn = 2 * emptyFirst > count;
    }
  }
  // The export begins at the first line without its blank.
  while (!found.lines.empty() && found.lines.front().text.front() == ' ') {
    found.lines.erase(found.lines.begin());
  }
  if (found.lines.empty()) found.separator = 0;
  return found;
}

std::string ExportText(const ResultsFile& f, const Export& form) {
  std::string what;
  switch (form.separator) {
    case '\t': what = "tabulatorgetrennter Text"; break;
    case ';': what = "CSV mit Semikolon als Trennzeichen"; break;
    default: what = "CSV mit Komma als Trennzeichen"; break;
  }
  std::string shown;
  for (std::size_t i = 0; i < form.lines.size() && i < kLinesShown; ++i) {
    shown += (i == 0 ? "" : ", ") + f.Quoted(AsDataLine(form.lines[i].text, form.separator));
  }
  return "Die Datei sieht nach dem Export einer Tabellenkalkulation aus: " + what +
         (form.emptyFirstColumn ? ", die erste Spalte leer" : "") +
         ". Die Zeilen müssen ohne Trennzeichen so aussehen: " + shown +
         " (jede Datenzeile mit einem Leerzeichen am Anfang, Punkte und Name durch ein "
         "Leerzeichen getrennt).";
}

}  // namespace

bool ExplainAsSpreadsheetExport(const ResultsFile& f, int number) {
  // The errors that a file in another form raises; a fault of the system
  // or of memory is explained as it is.
  if (number != 106 && number != 201 && number != 200 && number != 205 && number != 207 &&
      number != 215) {
    return false;
  }
  const Export form = FindExport(f);
  if (form.separator == 0) return false;
  f.out.Error(number, form.lines.front().at, false, ExportText(f, form));
  return true;
}

void WarnAboutSpreadsheetExport(const ResultsFile& f) {
  // The names that begin with a tab, at the first.
  std::size_t firstAt = kNoPlace;
  std::size_t tabbed = 0;
  std::string_view firstName;
  int firstPoints = 0;
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    for (int i = 1; i <= game.resultCount; ++i) {
      const std::string_view name = f.tournament.names.GetName(game.results[i]->playerId);
      if (name.empty() || name.front() != '\t') continue;
      if (tabbed++ == 0) {
        firstAt = ResultLineAt(f, k, i);
        firstName = name;
        firstPoints = game.results[i]->points;
      }
    }
  }
  if (tabbed > 0) {
    f.out.Warning(
        firstAt,
        "Der Name " + f.Quoted(firstName) + " beginnt mit einem Tabulator" +
            (tabbed > 1 ? " (so in " + NumberText(static_cast<long long>(tabbed)) +
                              " Ergebniszeilen)"
                        : std::string()) +
            ": so speichert eine Tabellenkalkulation tabulatorgetrennten Text (etwa als "
            "Unicode-Text), und der Tabulator gehört zum Namen. Abhilfe: jeden Tabulator durch "
            "ein Leerzeichen ersetzen; die Zeile muss so aussehen: " +
            f.Quoted(" " + NumberText(firstPoints) + " " + std::string(WithoutOuterBlanks(firstName))) +
            ".");
    return;
  }
  // An export whose lines lack their blank, read all the same.
  if (f.Trace().oddFillerCount == 0) return;
  const Export form = FindExport(f);
  if (form.separator == 0) return;
  f.out.Warning(form.lines.front().at, ExportText(f, form));
}
