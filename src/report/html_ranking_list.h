// The ranking list as an XHTML 1.1 page, baseName.HTM.
#ifndef QUIRALEN_REPORT_HTML_RANKING_LIST_H_
#define QUIRALEN_REPORT_HTML_RANKING_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>

/// Shows " Ausgeben der HTML-Rangliste aller Spieler" and writes the page.
void WriteHtmlRankingList();
/// Writes the table row of one place; 201 outside 1..5000.
void WriteHtmlRankingRow(int16_t place);
/// The name with quotation marks, ampersands (but an "&amp;" already there),
/// angle brackets, umlauts and sharp s as entities and its leading blanks
/// removed; never cut, so every entity stays whole.
std::string EscapeHtml(std::string_view name);

#endif  // QUIRALEN_REPORT_HTML_RANKING_LIST_H_
