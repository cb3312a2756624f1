#include "report/html_ranking_list.h"

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "report/base/field_format.h"
#include "report/base/text_file.h"
#include "run/base/real.h"
#include "run/base/runtime_error.h"

namespace {

constexpr Site kAtPlace{unit::kHtmlRankingList, 0x0001};
constexpr Site kAtAverage{unit::kHtmlRankingList, 0x0002};

// Lines 1 to 14 of the page, up to and with the table's header row.
constexpr std::string_view kHeadLines[] = {
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
    "",
    "<head>",
    " <title>Rangliste</title>",
    " <meta name=\"Generator\" content=\"QUIRALEN V1.18 (Orvandel)\" />",
    "</head>",
    "<body>",
    "",
    "<h1>Rangliste:</h1>",
    "",
    "<table>",
    " <tr><th>Platz</th><th>Spielername</th>"
    "<th>Absolut</th><th>Schnitt</th>"
    "<th>Partien</th><th>Bewertung</th></tr>",
};
static_assert(kHeadLines[0].size() == 43);
static_assert(kHeadLines[1].size() == 97);
static_assert(kHeadLines[2].size() == 43);
static_assert(kHeadLines[13].size() == 110);

constexpr std::string_view kTailLines[] = {"</table>", "", "</body>", "</html>"};

// The entity that stands for a byte, or nothing when the byte is copied.
// Umlauts and sharp s are known in code page 437 and in ISO 8859-1 alike;
// byte 225 is always the sharp s. XML allows no control character but the
// tab (and the line ends, which a name cannot hold): each of the others is
// written as the replacement character, so that the page stays well-formed.
std::string_view EntityOf(unsigned char byte) {
  if (byte < 32 && byte != '\t') return "&#xFFFD;";
  switch (byte) {
    case 34: return "&quot;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
    case 132: case 228: return "&auml;";
    case 148: case 246: return "&ouml;";
    case 129: case 252: return "&uuml;";
    case 142: case 196: return "&Auml;";
    case 153: case 214: return "&Ouml;";
    case 154: case 220: return "&Uuml;";
    case 225: case 223: return "&szlig;";
    default: return {};
  }
}

// The reference for a character above 127 of a UTF-8 file's held text
// (ISO 8859-1): the umlauts and sharp s as the page's entities, every other
// by its number, since its byte would mean something else in the table
// above.
std::string_view ReferenceOfLatin1(unsigned char byte, char (&number)[8]) {
  switch (byte) {
    case 228: return "&auml;";
    case 246: return "&ouml;";
    case 252: return "&uuml;";
    case 196: return "&Auml;";
    case 214: return "&Ouml;";
    case 220: return "&Uuml;";
    case 223: return "&szlig;";
    default: {
      int length = std::snprintf(number, sizeof number, "&#%u;", static_cast<unsigned>(byte));
      return std::string_view(number, static_cast<std::size_t>(length));
    }
  }
}

// Escapes in place. The scan moves on by one after each replacement, over
// the rest of the entity (letters, digits, "#" and a semicolon, never
// replaced), so no entity is escaped twice. The text is never cut: a name
// of 50 bytes grows to at most 400, and every entity stays whole.
void EscapeInto(std::string_view name, std::string& w) {
  w.assign(name);
  for (std::size_t i = 0; i < w.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(w[i]);
    // An "&amp;" that the name holds already stays as it is.
    if (byte == '&' && w.compare(i, 5, "&amp;") == 0) continue;
    char number[8];
    std::string_view entity = byte >= 128 && heldText == HeldText::kLatin1FromUtf8
                                  ? ReferenceOfLatin1(byte, number)
                                  : EntityOf(byte);
    if (!entity.empty()) w.replace(i, 1, entity);
  }
  // Entities begin with "&", so these are the name's own leading blanks.
  w.erase(0, std::min(w.find_first_not_of(' '), w.size()));
}

// Reused from row to row so that a long escaped name is not allocated anew.
std::string escapedName;

}  // namespace

std::string EscapeHtml(std::string_view name) {
  std::string w;
  EscapeInto(name, w);
  return w;
}

void WriteHtmlRankingList() {
  ShowAt(1, 20, " Ausgeben der HTML-Rangliste aller Spieler");
  reportFile.Create(JoinFileName(baseName, ".HTM"));
  for (std::string_view line : kHeadLines) {
    reportFile.Write(line);
    reportFile.WriteLineEnd();
  }
  for (int16_t place = 1; place <= playerCount; ++place) WriteHtmlRankingRow(place);
  for (std::string_view line : kTailLines) {
    reportFile.Write(line);
    reportFile.WriteLineEnd();
  }
  reportFile.Close();
}

void WriteHtmlRankingRow(int16_t place) {
  const PlayerRecord& player = PlayerAt(place, kAtPlace);
  reportFile.Write(" <tr><td>");
  reportFile.WriteInteger(place, 0);
  reportFile.Write(".</td><td class=\"name\">");
  EscapeInto(nameTable.GetName(player.nameId).substr(0, kMaxTextLength), escapedName);
  reportFile.Write(escapedName);
  reportFile.Write("</td><td>");
  reportFile.WriteReal(player.absolute, 6, 4);
  reportFile.Write("</td><td>");
  Real average = Divide(player.absolute, static_cast<Real>(player.gamesPlayed), kAtAverage);
  reportFile.WriteReal(average, 6, 4);
  reportFile.Write("</td><td>");
  reportFile.WriteInteger(player.gamesPlayed, 0);
  reportFile.Write(" / ");
  reportFile.WriteReal(player.participationFactor, 5, 3);
  reportFile.Write("</td><td>");
  reportFile.WriteReal(player.rating, 6, 4);
  reportFile.Write("</td></tr>");
  reportFile.WriteLineEnd();
}
