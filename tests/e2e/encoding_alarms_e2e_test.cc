// The encoding warnings end to end, where they used to say what was not so:
// code page 437 signs, shading and frames taken for Windows-1252 or damaged
// UTF-8, a pasted line told twice, a byte-order mark read as text, an
// invisible character between quotation marks, a UTF-16 break told at the
// place of the bytes, a Ctrl-Z byte after UTF-16, UTF-32 not named. Each
// file is checked for its exit code, standard output, standard error and a
// name in the ranking list; a file that the warnings leave silent gives the
// reports of its clean twin.
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/utf16_twin.h"

namespace {

const std::string kPastedRemedy =
    " ist kein UTF-8, obwohl die Datei UTF-8-Zeichen enthält; die ganze Datei wurde deshalb als "
    "Codepage 437 gelesen, jedes Byte ein Zeichen. Abhilfe: diese Zeile als UTF-8 speichern; eine "
    "ganz in Windows-1252 gespeicherte Datei mit „iconv -f WINDOWS-1252 -t UTF-8“ nach UTF-8 "
    "umwandeln.\n";

const std::string kNoGameAfter =
    "T.DAT:10: Fehler 207: Der Referenzwert der Partie 2 „\\x00\\x00“ (Zeile 10) ist 0/0: die "
    "Partie hat keine Ergebnisse (Anzahl 0).\n"
    "T.DAT:10: Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
    "„\\x00“ wurde als Füllzeichen überlesen.\n"
    "T.DAT:10: Hinweis: Nach der letzten Partie steht noch eine Zeile, die kein Kommentar ist; "
    "sie beginnt eine weitere Partie ohne Ergebnisse.\n";

std::string Utf32(const std::string& ascii, bool bigEndian, bool withMark) {
  std::string out;
  if (withMark) out = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
  for (char c : ascii) out += bigEndian ? std::string("\0\0\0", 3) + c : c + std::string("\0\0\0", 3);
  return out;
}

const std::string kFiveLines = " Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n";

struct AlarmCase {
  const char* what;
  std::string file;
  int exitCode;
  std::string stderrBytes;
  std::string inList;  // what the ranking list must hold ("" after a failure)
  std::string twin;    // a file whose reports the run must give ("": none)
};

const AlarmCase kCases[] = {
    {"code page 437 whose only umlaut is ß and whose title says 30°C: no Windows-1252",
     " Turnier bei 30\xF8" "C\r\n 3\r\n 30 Jens Wei\xE1\r\n 20 Gro\xE1\r\n 10 Bob\r\n", 0, "",
     " Jens Wei\xE1..", ""},
    {"code page 437 shading and a lone frame piece after a blank: no damaged UTF-8",
     "* \xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0 Saison 2002\r\n Partie \xC4\xB4 Finale\r\n 3\r\n"
     " 30 J\x81rgen\r\n 20 Gro\xE1\r\n 10 Bob\r\n",
     0, "", " J\x81rgen..", ""},
    {"a pasted Windows-1252 line in UTF-8 whose UTF-8 looks like Windows-1252 too: told once",
     " Partie 1\r\n 3\r\n 30 Jens Wei\xC3\x9F\r\n 20 Anna Gr\xFC\xDF" "er\r\n 10 Bob\r\n", 0,
     "T.DAT:4:12: Warnung: Das Byte 0xFC (in Windows-1252 „ü“)" + kPastedRemedy, " Anna Gr\xFC\xDF",
     ""},
    {"a UTF-8 byte-order mark before a stray byte is no text: the comment stays a comment",
     "\xEF\xBB\xBF* Saison 2002\r\n Partie 1\r\n 3\r\n 30 J\xC3\xBCrgen\r\n 20 Jens Wei\xDF\r\n"
     " 10 Bob\r\n",
     0, "T.DAT:5:13: Warnung: Das Byte 0xDF (in Windows-1252 „ß“)" + kPastedRemedy,
     " Jens Wei\xDF..", ""},
    {"a no-break space of Windows-1252 is named by its code point",
     " Partie 1\r\n 3\r\n 30 J\xC3\xBCrgen\r\n 20 Jens\xA0Wei\r\n 10 Bob\r\n", 0,
     "T.DAT:4:9: Warnung: Das Byte 0xA0 (in Windows-1252 U+00A0)" + kPastedRemedy, " Jens\xA0Wei",
     ""},
    {"a soft hyphen of Windows-1252 likewise",
     " Partie 1\r\n 3\r\n 30 J\xC3\xBCrgen\r\n 20 Jens\r\n 10 Bob\xAD\r\n", 0,
     "T.DAT:5:8: Warnung: Das Byte 0xAD (in Windows-1252 U+00AD)" + kPastedRemedy, " Bob\xAD", ""},
    {"a lone surrogate on line 3 of a CR LF UTF-16LE file: told at line 3, column 6",
     Utf16Twin(" Partie 1\r\n 3\r\n 30 A", false) + std::string("\0\xD8", 2) +
         Utf16Twin("B\r\n 20 B\r\n 10 C\r\n", false, false),
     207,
     "T.DAT:10: Fehler 207: Der Referenzwert der Partie 2 „“ (Zeile 10) ist 0/0: die Partie hat "
     "keine Ergebnisse (Anzahl 0).\n"
     "T.DAT:10: Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
     "„\\x00“ wurde als Füllzeichen überlesen.\n"
     "T.DAT:10: Hinweis: Nach der letzten Partie steht noch eine Zeile, die kein Kommentar ist; "
     "sie beginnt eine weitere Partie ohne Ergebnisse.\n"
     "T.DAT:3:6: Warnung: Die Datei beginnt mit der Byte-Order-Mark von UTF-16LE, ist aber hier "
     "kein gültiges UTF-16 mehr (ein Surrogat ohne sein Gegenstück, Byte 42 der Datei, von 0 an "
     "gezählt); sie wurde deshalb Byte für Byte als Codepage 437 gelesen. Abhilfe: die Datei als "
     "UTF-8 speichern.\n",
     "", ""},
    {"a Ctrl-Z byte after UTF-16LE text is ignored", Utf16Twin(kFiveLines, false) + "\x1A", 0, "",
     " A..", kFiveLines},
    {"a Ctrl-Z byte after UTF-16BE text is ignored", Utf16Twin(kFiveLines, true) + "\x1A", 0, "",
     " A..", kFiveLines},
    {"UTF-32LE with its mark is named", Utf32(kFiveLines, false, true), 207,
     kNoGameAfter +
         "T.DAT:1: Hinweis: Die Datei beginnt mit der Byte-Order-Mark von UTF-32LE und wurde Byte "
         "für Byte gelesen: UTF-32 liest das Programm nicht. Abhilfe: die Datei mit "
         "„iconv -f UTF-32LE -t UTF-8“ nach UTF-8 umwandeln.\n",
     "", ""},
    {"UTF-32BE without its mark is named", Utf32(kFiveLines, true, false), 207,
     kNoGameAfter +
         "T.DAT:1: Hinweis: Die Datei sieht nach UTF-32BE ohne Byte-Order-Mark aus (in ihrer "
         "ersten Zeile hat jedes Zeichen drei Bytes 0) und wurde Byte für Byte gelesen: UTF-32 "
         "liest das Programm nicht. Abhilfe: die Datei mit „iconv -f UTF-32BE -t UTF-8“ nach "
         "UTF-8 umwandeln.\n",
     "", ""},
};

TEST(EncodingAlarmsEndToEnd, EachFileIsToldOnlyWhatIsSo) {
  for (const AlarmCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const ReportsRun run = RunOnResults(c.file);
    EXPECT_EQ(c.stderrBytes, run.outcome.stderrBytes);
    if (c.exitCode == 0) {
      EXPECT_EQ(0, run.outcome.exitCode);
      EXPECT_EQ("", run.outcome.stdoutBytes);
      EXPECT_NE(std::string::npos, run.lst.find(c.inList)) << run.lst;
      // The mark gone, the first game's title is its own.
      EXPECT_EQ(std::string::npos, run.par.find("\xBB\xBF")) << run.par;
    } else {
      ExpectRuntimeError(c.exitCode, run.outcome);
      EXPECT_EQ("", run.par + run.lst + run.htm);
    }
    if (!c.twin.empty()) {
      const ReportsRun twin = RunOnResults(c.twin);
      for (const std::string& extension : kReportExtensions) {
        EXPECT_EQ(twin.Report(extension), run.Report(extension)) << extension;
      }
    }
  }
}

}  // namespace
