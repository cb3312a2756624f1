// Results files as users really save them, end to end: a line pasted from
// an old Windows file, a file cut inside a character, a whole file in
// Windows-1252, UTF-16 with and without its byte-order mark, a
// spreadsheet's CSV, the template's date titles with a count one off, names
// typed without their diacritics, points with a thousands separator. Each
// is checked for its exit code, standard output, the reports and the lines
// that standard error names.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"
#include "support/utf16_twin.h"

namespace {


// One file, and what its run must leave.
struct SavedFile {
  const char* what;
  std::string file;
  // When it is not 0, also the number of the runtime error expected.
  int exitCode;
  // Compared byte for byte. A position is the line, or line and column, both from 1; the column
  // counts characters in a file read as UTF-8 and bytes in one read as code page 437.
  std::string stderrBytes;
  // A text given here begins with the blank that belongs to the name and ends in the first full
  // stops behind it, so the name has to be there up to its end. A name read as code page 437 is
  // expected with its bytes unchanged.
  std::string inList;  // what the ranking list must hold ("" after a failure)
};

// Has to stand before the table: within one source file such objects are initialised in the order
// of their definition, and strings of the table are built from this one.
const std::string kIconvWindows = "„iconv -f WINDOWS-1252 -t UTF-8“";

const SavedFile kSavedFiles[] = {
    {"a line in Windows-1252 among UTF-8 lines: read as code page 437, said where",
     " 14.01. Tisch 1: Wizard\r\n 3\r\n 137 Jürgen Köhler\r\n 125 Anna Gr\xFC\xDF" "er\r\n"
     " 123 Bob\r\n",
     0,
     "T.DAT:4:13: Warnung: Das Byte 0xFC (in Windows-1252 „ü“) ist kein UTF-8, obwohl die Datei "
     "UTF-8-Zeichen enthält; die ganze Datei wurde deshalb als Codepage 437 gelesen, jedes Byte "
     "ein Zeichen. Abhilfe: diese Zeile als UTF-8 speichern; eine ganz in Windows-1252 "
     "gespeicherte Datei mit " + kIconvWindows + " nach UTF-8 umwandeln.\n",
     " Anna Gr\xFC\xDF" "er.."},
    {"a UTF-8 file cut inside its last character: said at the last line",
     " Partie 1\n 3\n 30 Jürgen\n 20 Anna\n 10 Bob\xC3", 0,
     "T.DAT:5:8: Warnung: Die Datei endet mitten in einem UTF-8-Zeichen (Byte 0xC3, in "
     "Windows-1252 „Ã“); die ganze Datei wurde deshalb als Codepage 437 gelesen, jedes Byte ein "
     "Zeichen. Abhilfe: das letzte Zeichen vervollständigen oder löschen und die Datei als UTF-8 "
     "speichern.\n",
     " Bob\xC3.."},
    {"a whole file in Windows-1252, CR LF: the first name with a sign of code page 437",
     " Partie 1\r\n 3\r\n 30 \x8A\xE1rka Z\xF6ller\r\n 20 J\xFCrgen\r\n 10 Bob\r\n", 0,
     "T.DAT:3: Warnung: Die Datei sieht nach Windows-1252 (oder ISO 8859-1) aus, wurde aber als "
     "Codepage 437 gelesen: „èßrka Z÷ller“ hieße in Windows-1252 „Šárka Zöller“. Abhilfe: die "
     "Datei mit " + kIconvWindows + " nach UTF-8 umwandeln.\n",
     " \x8A\xE1rka Z\xF6ller.."},
    {"code page 437 with umlauts and ß: silent",
     " Partie 1\r\n 3\r\n 30 J\x81rgen K\x94hler\r\n 20 Gro\xE1\r\n 10 \x8E" "rger\r\n", 0, "",
     " J\x81rgen K\x94hler.."},
    {"code page 437 with frames drawn in a comment and a title: silent",
     "* \xDA\xC4\xC4\xC4\xBF\r\n* \xB3 Saison \xB3\r\n* \xC0\xC4\xC4\xC4\xD9\r\n"
     " \xCD\xCD Finale \xCD\xCD\r\n 3\r\n 30 Anna\r\n 20 Bernd\r\n 10 Carla\r\n",
     0, "", " Anna.."},
    {"UTF-16 without its mark, a complete run: a warning at its first line",
     Utf16Twin(" 14.01. Tisch 1\n 3\n 30 A\n 20 B\n 10 C\n", false, false), 0,
     "T.DAT:1: Warnung: Die Datei sieht nach UTF-16LE ohne Byte-Order-Mark aus (in ihrer "
     "ersten Zeile ist jedes zweite Byte 0) und wurde Byte für Byte gelesen. Abhilfe: die Datei "
     "mit „iconv -f UTF-16LE -t UTF-8“ nach UTF-8 umwandeln.\n"
     "T.DAT:2: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen „\\x00“ "
     "wird als Füllzeichen überlesen.\n"
     "T.DAT:3: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen „\\x00“ "
     "wird als Füllzeichen überlesen.\n"
     "T.DAT:4: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen „\\x00“ "
     "wird als Füllzeichen überlesen.\n"
     "T.DAT:5: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen „\\x00“ "
     "wird als Füllzeichen überlesen.\n",
     ""},
    {"UTF-16 without its mark, a failed run: a hint after the explanation",
     Utf16Twin(" Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n", false, false), 207,
     "T.DAT:10: Fehler 207: Der Referenzwert der Partie 2 „“ (Zeile 10) ist 0/0: die Partie hat "
     "keine Ergebnisse (Anzahl 0).\n"
     "T.DAT:10: Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
     "„\\x00“ wurde als Füllzeichen überlesen.\n"
     "T.DAT:10: Hinweis: Nach der letzten Partie steht noch eine Zeile, die kein Kommentar ist; "
     "sie beginnt eine weitere Partie ohne Ergebnisse.\n"
     "T.DAT:1: Hinweis: Die Datei sieht nach UTF-16LE ohne Byte-Order-Mark aus (in ihrer "
     "ersten Zeile ist jedes zweite Byte 0) und wurde Byte für Byte gelesen. Abhilfe: die Datei "
     "mit „iconv -f UTF-16LE -t UTF-8“ nach UTF-8 umwandeln.\n",
     ""},
    {"a UTF-16 mark whose text has a lone surrogate: read byte for byte, said where in the text",
     Utf16Twin(" Partie 1\n 3\n 30 A\n 20 B\n 10 C\n", false) + std::string("\x00\xD8", 2), 207,
     "T.DAT:6: Fehler 207: Der Referenzwert der Partie 2 „\\x00\\xD8“ (Zeile 6) ist 0/0: die "
     "Partie hat keine Ergebnisse (Anzahl 0).\n"
     "T.DAT:6: Hinweis: Der Titelzeile fehlt das Leerzeichen am Anfang: ihr erstes Zeichen "
     "„\\x00“ wurde als Füllzeichen überlesen.\n"
     "T.DAT:6: Hinweis: Nach der letzten Partie steht noch eine Zeile, die kein Kommentar ist; "
     "sie beginnt eine weitere Partie ohne Ergebnisse.\n"
     "T.DAT:6:1: Warnung: Die Datei beginnt mit der Byte-Order-Mark von UTF-16LE, ist "
     "aber hier kein gültiges UTF-16 mehr (ein Surrogat ohne sein Gegenstück, Byte 64 der Datei, "
     "von 0 an gezählt); sie wurde deshalb Byte für Byte als Codepage 437 gelesen. Abhilfe: die "
     "Datei als UTF-8 speichern.\n",
     ""},
    {"CSV with semicolons",
     " Partie 1\r\n 3\r\n;142;Jürgen\r\n;100;Anna\r\n;90;Bob\r\n", 106,
     "T.DAT:3: Fehler 106: Die Datei sieht nach dem Export einer Tabellenkalkulation aus: CSV mit "
     "Semikolon als Trennzeichen, die erste Spalte leer. Die Zeilen müssen ohne Trennzeichen so "
     "aussehen: „ 142 Jürgen“, „ 100 Anna“, „ 90 Bob“ (jede Datenzeile mit einem Leerzeichen am "
     "Anfang, Punkte und Name durch ein Leerzeichen getrennt).\n",
     ""},
    {"CSV with commas",
     " Partie 1\n 3\n 142,Jürgen\n 100,Anna\n 90,Bob\n", 106,
     "T.DAT:3:2: Fehler 106: „142,Jürgen“ ist keine gültige Zahl (auf die Ziffern folgen direkt "
     "andere Zeichen); erwartet: die Punkte des 1. Ergebnisses der Partie 1 „Partie 1“ (Zeile 1).\n"
     "T.DAT:3: Hinweis: Die Zeile sieht nach der CSV-Datei einer Tabellenkalkulation aus "
     "(Semikolon oder Komma als Trennzeichen); eine Ergebniszeile muss so aussehen: „ 142 "
     "Jürgen“, jede Datenzeile mit einem Leerzeichen am Anfang. Die Datei als Text speichern, "
     "nicht als CSV.\n",
     ""},
    {"a count one too high before a date title",
     " 14.01. Tisch 1: Wizard\n 4\n 137 Brigitte\n 125 Søren\n 123 Nikos\n"
     " 14.01. Tisch 2: Kniffel\n 2\n 156 Olga\n 106 Jiřina\n",
     106,
     "T.DAT:6:2: Fehler 106: „14.01.“ ist keine gültige Zahl (auf die Ziffern folgen direkt "
     "andere Zeichen); erwartet: die Punkte des 4. Ergebnisses der Partie 1 „14.01. Tisch 1: "
     "Wizard“ (Zeile 1). Zu ändern ist wahrscheinlich Zeile 2.\n"
     "T.DAT:2: Hinweis: Die Partie hat laut dieser Zeile 4 Ergebnisse; ist die Anzahl zu groß, "
     "werden die Zeilen der nächsten Partie als Ergebnisse gelesen.\n",
     ""},
    {"a count one too small before a date title",
     " 14.01. Tisch 1: Wizard\n 2\n 137 Brigitte\n 125 Søren\n 123 Nikos\n"
     " 14.01. Tisch 2: Kniffel\n 2\n 156 Olga\n 106 Jiřina\n",
     106,
     "T.DAT:6:2: Fehler 106: „14.01.“ ist keine gültige Zahl (auf die Ziffern folgen direkt "
     "andere Zeichen); erwartet: die Anzahl der Ergebnisse der Partie 2 „123 Nikos“ (Zeile 5). "
     "Zu ändern ist wahrscheinlich Zeile 2.\n"
     "T.DAT:2: Hinweis: Die Partie 1 „14.01. Tisch 1: Wizard“ (Zeile 1) hat laut dieser Zeile 2 "
     "Ergebnisse; ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile 5) als Titel "
     "der nächsten Partie gelesen. Deren Titelzeile steht dann, wo die Anzahl erwartet wird.\n",
     ""},
    {"names typed without their diacritics, once per pair",
     " 14.01. Tisch 1\n 3\n 30 Jürgen Köhler\n 20 Jurgen Kohler\n 10 Bob\n"
     " 21.01. Tisch 1\n 4\n 5 Şükrü Güneş\n 3 Sukru Gunes\n 4 Jurgen Kohler\n 2 JURGEN KOHLER\n",
     0,
     "T.DAT:4: Warnung: Der Name „ Jurgen Kohler“ unterscheidet sich von „ Jürgen Köhler“ "
     "(Zeile 3) nur in den diakritischen Zeichen (ü/u, ş/s, é/e) oder der Groß-/Kleinschreibung; "
     "beide gelten als verschiedene Spieler.\n"
     "T.DAT:9: Warnung: Der Name „ Sukru Gunes“ unterscheidet sich von „ Şükrü Güneş“ (Zeile 8) "
     "nur in den diakritischen Zeichen (ü/u, ş/s, é/e) oder der Groß-/Kleinschreibung; beide "
     "gelten als verschiedene Spieler.\n"
     "T.DAT:11: Warnung: Der Name „ JURGEN KOHLER“ unterscheidet sich von „ Jurgen Kohler“ "
     "(Zeile 4) nur in Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren; beide gelten als "
     "verschiedene Spieler.\n",
     " Jurgen Kohler.."},
    {"points with a thousands separator",
     " 14.01. Tisch 1\n 3\n 1 250 Jürgen Köhler\n 980 Anna\n 10 Bob\n", 0,
     "T.DAT:3: Warnung: Der Name „ 250 Jürgen Köhler“ beginnt mit einer Zahl und einem "
     "Leerzeichen: die Punkte enden am ersten Leerzeichen, hier sind es also 1, und „250“ gehört "
     "zum Namen. Punkte werden ohne Tausendertrennzeichen geschrieben (1250, nicht 1 250).\n",
     " 250 Jürgen Köhler.."},
    {"the template itself: silent", ReadExample("VEREIN.DAT"), 0, "", " Brigitte Weiß.."},
};

TEST(SavedFilesEndToEnd, EachFileIsReadAndToldAsItWasSaved) {
  for (const SavedFile& c : kSavedFiles) {
    SCOPED_TRACE(c.what);
    const ReportsRun run = RunOnResults(c.file);
    // Compared for both outcomes, since a complete run can have warnings too.
    EXPECT_EQ(c.stderrBytes, run.outcome.stderrBytes);
    if (c.exitCode == 0) {
      EXPECT_EQ(0, run.outcome.exitCode);
      EXPECT_EQ("", run.outcome.stdoutBytes);
      // The list is searched, not compared whole, as the spelling of one name is what matters
      // here; the other two reports only have to be there.
      EXPECT_NE(std::string::npos, run.lst.find(c.inList)) << run.lst;
      EXPECT_NE("", run.par);
      EXPECT_NE("", run.htm);
    } else {
      ExpectRuntimeError(c.exitCode, run.outcome);
      // The errors in the table arise while the file is read or the reference values are worked
      // out, before the first report is begun, so none of the three may have content.
      EXPECT_EQ("", run.par + run.lst + run.htm);
    }
  }
}

TEST(SavedFilesEndToEnd, Utf16WithItsMarkGivesTheRunOfItsUtf8Twin) {
  // The template (LF) and a CR LF file whose error and warning have columns
  // counted in characters beyond ASCII.
  const std::string twins[] = {
      ReadExample("VEREIN.DAT"),
      " Partie\r\n 3\r\n 30 Łukasz\r\n 20 łukasz\r\n 10 Ærø\r\n\u00C9tape 2\r\n 2\r\n 2 A\r\n 1 B\r\n",
      " Partie\r\n\u0141 3x\r\n 3 A\r\n",
      // Beyond the Basic Multilingual Plane, and a final Ctrl-Z.
      " Partie\r\n 3\r\n 30 Anna \U0001F3B2\r\n 20 \U0001F468\u200D\U0001F469\u200D\U0001F467\r\n"
      " 10 B\r\n\x1A",
  };
  for (const std::string& twin : twins) {
    const ReportsRun byUtf8 = RunOnResults(twin);
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << twin.substr(0, 40) << (bigEndian ? " BE" : " LE"));
      // Without a third argument the twin keeps its byte-order mark; the table above passes false
      // there for the files without one.
      const ReportsRun byUtf16 = RunOnResults(Utf16Twin(twin, bigEndian));
      // Holds for failed runs too: the third twin has "3x" where the count is expected, and its
      // runs have to end with the same error.
      EXPECT_EQ(byUtf8.outcome.exitCode, byUtf16.outcome.exitCode);
      EXPECT_EQ(byUtf8.outcome.stdoutBytes, byUtf16.outcome.stdoutBytes);
      EXPECT_EQ(byUtf8.outcome.stderrBytes, byUtf16.outcome.stderrBytes);
      EXPECT_EQ(byUtf8.par, byUtf16.par);
      EXPECT_EQ(byUtf8.lst, byUtf16.lst);
      EXPECT_EQ(byUtf8.htm, byUtf16.htm);
    }
  }
  // The template's reports are the committed ones.
  const ReportsRun byUtf16 = RunOnResults(Utf16Twin(ReadExample("VEREIN.DAT"), false));
  EXPECT_EQ("", byUtf16.outcome.stderrBytes);
  for (const std::string& extension : kReportExtensions) {
    // Comparing two runs with each other would not show a change that affects both, so the reports
    // are also held against stored files. A new report format needs those files renewed.
    EXPECT_EQ(ReadExample("VEREIN" + extension), byUtf16.Report(extension)) << extension;
  }
}

// The full stops fill a name to 32 columns as a terminal draws it: a
// spacing vowel sign takes its own column, a family joined by ZWJ and a
// flag are one picture of two.
TEST(SavedFilesEndToEnd, FullStopsFillNamesAsATerminalDrawsThem) {
  struct Name {
    std::string text;
    // The width on the terminal, the leading blank included.
    std::size_t columns;
  };
  // The first name is a blank, two consonants and a vowel sign of its own width: 4 columns. In the
  // second the two U+0BCD signs add none, which leaves 7. The family gives 1 + 2 + 8 = 11, the
  // flag 1 + 2 + 7 = 10, and the combining accent of the last name takes no column.
  const Name kNames[] = {
      {" \u0916\u093E\u0928", 4},                                  // खान
      {" \u0B95\u0BBE\u0BB0\u0BCD\u0BA4\u0BCD\u0BA4\u0BBF", 7},  // கார்த்தி
      {" \U0001F468\u200D\U0001F469\u200D\U0001F467 Familie", 11},
      {" \U0001F1E9\U0001F1EA Berlin", 10},
      {" Jose\u0301", 5},
  };
  // The 5 is the number of elements in kNames and has to change with it; a surplus result line
  // would be read as the title of a second game.
  std::string file = " Partie 1\n 5\n";
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    // Gives the points 50, 40 and so on down to 10; the blank at the start of the name separates
    // it from them. The subtraction is unsigned, so with a seventh name it would wrap around.
    file += " " + std::to_string(50 - 10 * i) + kNames[i].text + "\n";
  }
  const ReportsRun run = RunOnResults(file);
  ASSERT_EQ(0, run.outcome.exitCode);
  // The page is left out, since its table cells hold the bare name without full stops.
  for (const std::string* report : {&run.par, &run.lst}) {
    for (const Name& name : kNames) {
      SCOPED_TRACE(name.text);
      // The name as held (NFC), then its full stops and a blank.
      const std::string held = name.text == " Jose\u0301" ? " Jos\u00E9" : name.text;
      const std::size_t at = report->find(held + ".");
      ASSERT_NE(std::string::npos, at) << *report;
      // The position moves by the name's length in bytes, while the expected number follows from
      // its columns. The first name has 10 bytes but 4 columns, so 28 full stops have to follow;
      // the last has 6 bytes and 5 columns once composed, so 27.
      const std::size_t dots = report->find_first_not_of('.', at + held.size()) - at - held.size();
      EXPECT_EQ(32 - name.columns, dots);
    }
  }
}

}  // namespace
