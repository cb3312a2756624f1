// The fixed lines of the three reports, as every test of them expects them.
#ifndef QUIRALEN_TESTS_SUPPORT_REPORT_HEADS_H_
#define QUIRALEN_TESTS_SUPPORT_REPORT_HEADS_H_

/// The game evaluation report (.PAR) before its first game.
inline constexpr char kGameEvaluationHead[] =
    " Bewertete Partien:\r\n"
    " ==================\r\n"
    "\r\n";

/// The ranking list (.LST) before its first line.
inline constexpr char kRankingListHead[] =
    " Rangliste:\r\n"
    " ==========\r\n"
    "\r\n"
    "\r\n"
    " Platz Spielername                       Absolut   Schnitt   Partien  Bewertung\r\n"
    " ------------------------------------------------------------------------------\r\n";

/// The HTML ranking list (.HTM) before its first row, and after its last.
inline constexpr char kHtmlRankingListHead[] =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
    "\r\n"
    "<head>\r\n"
    " <title>Rangliste</title>\r\n"
    " <meta name=\"Generator\" content=\"QUIRALEN V1.18 (Orvandel)\" />\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "\r\n"
    "<h1>Rangliste:</h1>\r\n"
    "\r\n"
    "<table>\r\n"
    " <tr><th>Platz</th><th>Spielername</th><th>Absolut</th><th>Schnitt</th>"
    "<th>Partien</th><th>Bewertung</th></tr>\r\n";
inline constexpr char kHtmlRankingListTail[] =
    "</table>\r\n"
    "\r\n"
    "</body>\r\n"
    "</html>\r\n";

#endif  // QUIRALEN_TESTS_SUPPORT_REPORT_HEADS_H_
