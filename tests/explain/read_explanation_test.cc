// The explanations of a read that failed, on files read by the reader on
// the fake file system: why a token is no number and what caused it, and
// the faults that a disk does not give on demand.
#include "explain/read_explanation.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "support/results_file_test.h"

namespace {

class ReadExplanationTest : public ResultsFileTest {
 protected:
  // What the explanation of the error that ended the read says; a test
  // failure when the read ended without one.
  std::string Explained(const std::string& text) {
    const std::optional<RuntimeError> error = Read(text);
    if (!error) {
      ADD_FAILURE() << "the read raised no error";
      return {};
    }
    return Said([&](const ResultsFile& f) { ExplainReadingError(f, *error); });
  }
};

TEST_F(ReadExplanationTest, ATokenThatIsNoNumberIsToldWhyAndWhatCausedIt) {
  struct Case {
    const char* what;
    const char* text;
    const char* said;
  };
  const Case kCases[] = {
      {"a sign alone", " Partie 1\r\n 2\r\n - A\r\n 20 B\r\n",
       "T.DAT:3:2: Fehler 106: „-“ ist keine gültige Zahl (ein Vorzeichen oder \"$\" allein ist "
       "keine Zahl); erwartet: die Punkte des 1. Ergebnisses der Partie 1 „Partie 1“ (Zeile "
       "1).\n"},
      {"a second title line", " Partie 1\r\n am Abend\r\n 2\r\n 30 A\r\n 20 B\r\n",
       "T.DAT:2:2: Fehler 106: „am“ ist keine gültige Zahl (es ist keine Zahl); erwartet: die "
       "Anzahl der Ergebnisse der Partie 1 „Partie 1“ (Zeile 1).\n"
       "T.DAT:2: Hinweis: Nach der Titelzeile erwartet das Programm eine Zeile mit der Anzahl "
       "der Ergebnisse; fehlt sie, oder ist der Titel zweizeilig?\n"},
      {"no blank between the points and the name", " Partie 1\r\n 2\r\n 30 A\r\n 20B\r\n",
       "T.DAT:4:2: Fehler 106: „20B“ ist keine gültige Zahl (auf die Ziffern folgen direkt "
       "andere Zeichen); erwartet: die Punkte des 2. Ergebnisses der Partie 1 „Partie 1“ "
       "(Zeile 1).\n"
       "T.DAT:4: Hinweis: Zwischen den Punkten und dem Namen fehlt ein Leerzeichen.\n"},
      // A spreadsheet's line whose name comes first has no shape to show.
      {"a CSV line that begins with the name", " Partie 1\r\n 2\r\n Anna;30\r\n 20 B\r\n",
       "T.DAT:3:2: Fehler 106: „Anna;30“ ist keine gültige Zahl (es ist keine Zahl); erwartet: "
       "die Punkte des 1. Ergebnisses der Partie 1 „Partie 1“ (Zeile 1).\n"
       "T.DAT:3: Hinweis: Die Zeile sieht nach der CSV-Datei einer Tabellenkalkulation aus "
       "(Semikolon oder Komma als Trennzeichen); die Zahlen und Namen stehen durch Leerzeichen "
       "getrennt, jede Datenzeile mit einem Leerzeichen am Anfang. Die Datei als Text "
       "speichern, nicht als CSV.\n"},
      {"a CSV count line", " Partie 1\r\n 2;\r\n 30 A\r\n 20 B\r\n",
       "T.DAT:2:2: Fehler 106: „2;“ ist keine gültige Zahl (auf die Ziffern folgen direkt "
       "andere Zeichen); erwartet: die Anzahl der Ergebnisse der Partie 1 „Partie 1“ (Zeile "
       "1).\n"
       "T.DAT:2: Hinweis: Die Zeile sieht nach der CSV-Datei einer Tabellenkalkulation aus "
       "(Semikolon oder Komma als Trennzeichen); die Zeile der Anzahl muss so aussehen: „ 2“, "
       "jede Datenzeile mit einem Leerzeichen am Anfang. Die Datei als Text speichern, nicht "
       "als CSV.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.said, Explained(c.text));
  }
}

TEST_F(ReadExplanationTest, AFileThatCannotBeReadSaysWhy) {
  files_.FailRead("T.DAT", 162);
  const std::optional<RuntimeError> error = Read("");
  ASSERT_TRUE(error);
  EXPECT_EQ(162, error->number);
  EXPECT_EQ("T.DAT: Fehler 162: Die Ergebnisdatei kann nicht gelesen werden. Ein allgemeiner "
            "Gerätefehler.\n",
            Said([&](const ResultsFile& f) { ExplainReadingError(f, *error); }));
}

// Faults that the disk and the memory of a test give only at random: the
// explanation of each after a file that was read in part.
TEST_F(ReadExplanationTest, TheBoundsOfAReadAreToldByWhatWasPassed) {
  struct Case {
    const char* what;
    RuntimeError error;
    const char* said;
  };
  const Case kCases[] = {
      {"a regular file that grew while it was read", {203, file_io_site::kAtReadBound},
       "T.DAT: Fehler 203: Die Ergebnisdatei ist beim Lesen um mehr als 64 MiB gewachsen; "
       "weiter liest das Programm über ihre Größe hinaus nicht.\n"},
      {"memory that ran out", {203, Site{unit::kTables, 0x0001}},
       "T.DAT:3: Fehler 203: Kein Speicher mehr frei beim Lesen der Ergebnisdatei.\n"},
      {"a value of no known site beyond its bounds", {201, Site{unit::kReader, 0x00FF}},
       "T.DAT:3: Fehler 201: Ein Wert liegt außerhalb seines Bereichs.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(106, Read(" Partie 1\r\n 2\r\n A\r\n")->number);
    EXPECT_EQ(c.said, Said([&](const ResultsFile& f) { ExplainReadingError(f, c.error); }));
  }
}

}  // namespace
