// The ranking list as an XHTML 1.1 page, baseName.HTM.
#ifndef QUIRALEN_REPORT_HTML_RANKING_LIST_H_
#define QUIRALEN_REPORT_HTML_RANKING_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/held_text.h"
#include "base/text_file.h"
#include "data/tournament.h"

/// Shows " Ausgeben der HTML-Rangliste aller Spieler" and writes the page
/// into the report file, created as baseName.HTM.
void WriteHtmlRankingList(const Tournament& tournament, std::string_view baseName,
                          TextFile& report);
/// Writes the table row of one place into the open report, escaping the
/// name in `escapedName`; 201 outside 1..5000.
void WriteHtmlRankingRow(const Tournament& tournament, int16_t place, TextFile& report,
                         std::string& escapedName);
/// The name with quotation marks, ampersands (but an "&amp;" already there),
/// angle brackets, umlauts and sharp s as entities and its leading blanks
/// removed; never cut, so every entity stays whole.
std::string EscapeHtml(std::string_view name, TextEncoding encoding);

#endif  // QUIRALEN_REPORT_HTML_RANKING_LIST_H_
