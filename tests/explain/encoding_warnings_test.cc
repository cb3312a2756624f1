// What the encoding warnings say of a file that the reader read in full:
// the file's text, what the warnings of its encoding add.
#include "explain/encoding_warnings.h"

#include <string>

#include <gtest/gtest.h>

#include "base/code_page.h"
#include "support/results_file_test.h"

namespace {

class EncodingWarningsTest : public ResultsFileTest {};

const std::string kIconv = "„iconv -f WINDOWS-1252 -t UTF-8“";

TEST_F(EncodingWarningsTest, EachFileIsToldOnlyWhatItsBytesShow) {
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  const Case kCases[] = {
      {"code page 437 umlauts and ß", " Partie\r\n 2\r\n 2 J\x81rgen Gro\xE1\r\n 1 \x8E" "rger\r\n",
       ""},
      {"a frame of code page 437", "* \xDA\xC4\xC4\xBF\r\n \xC9\xCD\xCD\xBB\r\n 2\r\n 2 A\r\n 1 B\r\n",
       ""},
      {"a Windows-1252 line among UTF-8 lines",
       " Partie\r\n 2\r\n 2 J\xC3\xBCrgen\r\n 1 Gr\xFC\xDF" "er\r\n",
       "T.DAT:4:6: Warnung: Das Byte 0xFC (in Windows-1252 „ü“) ist kein UTF-8, obwohl die Datei "
       "UTF-8-Zeichen enthält; die ganze Datei wurde deshalb als Codepage 437 gelesen, jedes Byte "
       "ein Zeichen. Abhilfe: diese Zeile als UTF-8 speichern; eine ganz in Windows-1252 "
       "gespeicherte Datei mit " + kIconv + " nach UTF-8 umwandeln.\n"},
      {"a whole file in Windows-1252", " Partie\r\n 2\r\n 2 Z\xF6ller\r\n 1 B\r\n",
       "T.DAT:3: Warnung: Die Datei sieht nach Windows-1252 (oder ISO 8859-1) aus, wurde aber als "
       "Codepage 437 gelesen: „Z÷ller“ hieße in Windows-1252 „Zöller“. Abhilfe: die Datei mit " +
           kIconv + " nach UTF-8 umwandeln.\n"},
      {"code page 437 with ß alone and a sign beside a number: no Windows-1252",
       " Turnier bei 30\xF8" "C\r\n 2\r\n 2 Gro\xE1\r\n 1 B\r\n", ""},
      {"code page 437 shading and a lone frame piece: no UTF-8",
       "* \xDB\xB2\xB1\xB0 Saison\r\n Partie \xC4\xB4 1\r\n 2\r\n 2 Gro\xE1\r\n 1 B\r\n", ""},
      {"a Windows-1252 line in UTF-8 whose UTF-8 looks like Windows-1252 too: told once",
       " Partie\r\n 2\r\n 2 Jens Wei\xC3\x9F\r\n 1 Gr\xFC\xDF" "er\r\n",
       "T.DAT:4:6: Warnung: Das Byte 0xFC (in Windows-1252 „ü“) ist kein UTF-8, obwohl die Datei "
       "UTF-8-Zeichen enthält; die ganze Datei wurde deshalb als Codepage 437 gelesen, jedes Byte "
       "ein Zeichen. Abhilfe: diese Zeile als UTF-8 speichern; eine ganz in Windows-1252 "
       "gespeicherte Datei mit " + kIconv + " nach UTF-8 umwandeln.\n"},
      {"a no-break space of Windows-1252 is named by its code point",
       " Partie\r\n 2\r\n 2 J\xC3\xBCrgen\r\n 1 Jens\xA0Wei\r\n",
       "T.DAT:4:8: Warnung: Das Byte 0xA0 (in Windows-1252 U+00A0) ist kein UTF-8, obwohl die "
       "Datei UTF-8-Zeichen enthält; die ganze Datei wurde deshalb als Codepage 437 gelesen, jedes "
       "Byte ein Zeichen. Abhilfe: diese Zeile als UTF-8 speichern; eine ganz in Windows-1252 "
       "gespeicherte Datei mit " + kIconv + " nach UTF-8 umwandeln.\n"},
      {"UTF-32LE with its mark", std::string("\xFF\xFE\0\0 \0\0\0A\0\0\0", 12),
       "T.DAT:1: Warnung: Die Datei beginnt mit der Byte-Order-Mark von UTF-32LE und wurde Byte "
       "für Byte gelesen: UTF-32 liest das Programm nicht. Abhilfe: die Datei mit "
       "„iconv -f UTF-32LE -t UTF-8“ nach UTF-8 umwandeln.\n"},
      {"UTF-16LE without its mark", std::string(" \0P\0a\0\r\0\n\0", 10),
       "T.DAT:1: Warnung: Die Datei sieht nach UTF-16LE ohne Byte-Order-Mark aus (in ihrer "
       "ersten Zeile ist jedes zweite Byte 0) und wurde Byte für Byte gelesen. Abhilfe: die "
       "Datei mit „iconv -f UTF-16LE -t UTF-8“ nach UTF-8 umwandeln.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Read(c.text).has_value());
    EXPECT_EQ(c.said, Said([&](const ResultsFile& f) { WarnAboutEncoding(f); }));
  }
}

TEST(EncodingWarnings, CodePagesGiveTheirCharacters) {
  // The sign, block and Greek rows of code page 437, and the five bytes that
  // Windows-1252 has no character for.
  EXPECT_EQ("°±²■ ░▓█ ßΣµ", CodePage437ToUtf8("\xF8\xF1\xFD\xFE \xB0\xB2\xDB \xE1\xE4\xE6"));
  EXPECT_EQ("€„Šü ø", AsWindows1252("\x80\x84\x8A\xFC \xF8"));
  EXPECT_EQ("\x81\x8D\x8F\x90\x9D", AsWindows1252("\x81\x8D\x8F\x90\x9D"));
  EXPECT_EQ(0u, Windows1252Character(0x81));
  EXPECT_EQ(0x20ACu, Windows1252Character(0x80));
  EXPECT_EQ(0xA0u, Windows1252Character(0xA0));
}

}  // namespace
