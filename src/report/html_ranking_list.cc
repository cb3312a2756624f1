#include "report/html_ranking_list.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/code_page.h"
#include "base/field_format.h"
#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/held_text.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "base/utf8.h"
#include "console/console.h"
#include "data/ranking_points.h"
#include "data/tables.h"
#include "data/tournament.h"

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
// Umlauts and sharp s are known in ISO 8859-1 (where a byte is the code
// point of its character) and in code page 437 alike; byte 225 is always
// the sharp s, since á is none of them. XML allows no control character
// but the tab (and the line ends, which a name cannot hold): each of the
// others is written as the replacement character, so that the page stays
// well-formed.
std::string_view EntityOf(unsigned char byte) {
  if (byte < 32 && byte != '\t') return "&#xFFFD;";
  switch (byte) {
    case 34: return "&quot;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
    default: break;
  }
  const GermanLetter* letter = FindGermanLetter(byte);
  if (letter == nullptr) letter = FindGermanLetter(CodePage437Character(byte));
  return letter != nullptr ? letter->htmlEntity : std::string_view();
}

// The reference for a character beyond ASCII of a UTF-8 file's text: the
// umlauts and sharp s as the page's entities, U+FFFE and U+FFFF (which no
// XML document may hold) as the replacement character, every other by its
// decimal number, so that the page declared ISO 8859-1 holds ASCII only.
std::string_view ReferenceOf(uint32_t codePoint, char (&number)[16]) {
  if (const GermanLetter* letter = FindGermanLetter(codePoint)) return letter->htmlEntity;
  switch (codePoint) {
    case 0xFFFE: case 0xFFFF: return "&#xFFFD;";
    default: {
      // "&#", the decimal digits, ";": at most 7 digits below 0x110000.
      char digits[10];
      std::size_t count = 0;
      do {
        digits[count++] = static_cast<char>('0' + codePoint % 10);
        codePoint /= 10;
      } while (codePoint != 0);
      std::size_t length = 0;
      number[length++] = '&';
      number[length++] = '#';
      while (count > 0) number[length++] = digits[--count];
      number[length++] = ';';
      return std::string_view(number, length);
    }
  }
}

// Escapes in place. The scan moves on by one after each replacement, over
// the rest of the entity (letters, digits, "#" and a semicolon, never
// replaced), so no entity is escaped twice. The text is never cut: a name
// of 50 characters grows to at most 50 references, and every one stays
// whole. In a UTF-8 text a character beyond ASCII is replaced as a whole.
void EscapeInto(std::string_view name, TextEncoding encoding, std::string& w) {
  w.assign(name);
  const bool utf8 = encoding == TextEncoding::kUtf8;
  for (std::size_t i = 0; i < w.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(w[i]);
    // An "&amp;" that the name holds already stays as it is.
    if (byte == '&' && w.compare(i, 5, "&amp;") == 0) continue;
    char number[16];
    if (utf8 && byte >= 128) {
      uint32_t codePoint = 0;
      const std::size_t length = Utf8Sequence(w, i, codePoint);
      assert(length > 0);
      w.replace(i, length > 0 ? length : 1, ReferenceOf(codePoint, number));
      continue;
    }
    std::string_view entity = EntityOf(byte);
    if (!entity.empty()) w.replace(i, 1, entity);
  }
  // Entities begin with "&", so these are the name's own leading blanks.
  w.erase(0, std::min(w.find_first_not_of(' '), w.size()));
}

}  // namespace

std::string EscapeHtml(std::string_view name, TextEncoding encoding) {
  std::string w;
  EscapeInto(name, encoding, w);
  return w;
}

void WriteHtmlRankingList(const Tournament& tournament, std::string_view baseName,
                          TextFile& report) {
  ShowAt(1, 20, " Ausgeben der HTML-Rangliste aller Spieler");
  report.Create(JoinFileName(baseName, ".HTM"));
  for (std::string_view line : kHeadLines) {
    report.Write(line);
    report.WriteLineEnd();
  }
  // Reused from row to row so that a long escaped name is not allocated
  // anew.
  std::string escapedName;
  for (int16_t place = 1; place <= tournament.playerCount; ++place) {
    WriteHtmlRankingRow(tournament, place, report, escapedName);
  }
  for (std::string_view line : kTailLines) {
    report.Write(line);
    report.WriteLineEnd();
  }
  report.Close();
}

void WriteHtmlRankingRow(const Tournament& tournament, int16_t place, TextFile& report,
                         std::string& escapedName) {
  const PlayerRecord& player = tournament.PlayerAt(place, kAtPlace);
  report.Write(" <tr><td>");
  report.WriteInteger(place, 0);
  report.Write(".</td><td class=\"name\">");
  EscapeInto(tournament.names.GetName(player.nameId), tournament.Encoding(), escapedName);
  report.Write(escapedName);
  report.Write("</td><td>");
  report.WriteReal(player.absolute, 6, 4);
  report.Write("</td><td>");
  Real average =
      AverageRankingPoints<CheckedRealArithmetic>(player.absolute, player.gamesPlayed, kAtAverage);
  report.WriteReal(average, 6, 4);
  report.Write("</td><td>");
  report.WriteInteger(player.gamesPlayed, 0);
  report.Write(" / ");
  report.WriteReal(player.participationFactor, 5, 3);
  report.Write("</td><td>");
  report.WriteReal(player.rating, 6, 4);
  report.Write("</td></tr>");
  report.WriteLineEnd();
}
