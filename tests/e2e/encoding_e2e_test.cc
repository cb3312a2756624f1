// Line ends and encodings of the results file, end to end: an LF file reads
// as its CR LF twin, a UTF-8 file as its ISO 8859-1 twin and answers in
// UTF-8, and the files of the documented format keep every byte.
#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/latin1.h"
#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(EncodingEndToEnd, LfFileGivesTheReportsOfItsCrLfTwin) {
  for (const char* example : {"BEISPIEL", "SAISON"}) {
    SCOPED_TRACE(example);
    const std::string crLf = ReadExample(std::string(example) + ".DAT");
    ASSERT_NE(std::string::npos, crLf.find("\r\n"));
    const std::string lf = Replaced(crLf, "\r\n", "\n");
    // A DOS file whose second half was added on Linux.
    std::size_t half = crLf.find("\r\n", crLf.size() / 2) + 2;
    const std::string mixed = crLf.substr(0, half) + Replaced(crLf.substr(half), "\r\n", "\n");
    for (const std::string& file : {lf, mixed}) {
      ReportsRun run = RunOnResults(file);
      EXPECT_EQ(0, run.outcome.exitCode);
      EXPECT_EQ("", run.outcome.stdoutBytes);
      EXPECT_EQ("", run.outcome.stderrBytes);
      for (const std::string& extension : kReportExtensions) {
        EXPECT_EQ(ReadExample(std::string(example) + extension), run.Report(extension))
            << extension;
      }
    }
  }
}

TEST(EncodingEndToEnd, CrOnlyTwinKeepsItsBytes) {
  // CR alone was read line by line before; nothing about it changes.
  const std::string crLf = ReadExample("BEISPIEL.DAT");
  ReportsRun run = RunOnResults(Replaced(crLf, "\r\n", "\r"));
  EXPECT_EQ(0, run.outcome.exitCode);
  EXPECT_EQ("", run.outcome.stderrBytes);
  for (const std::string& extension : kReportExtensions) {
    EXPECT_EQ(ReadExample(std::string("BEISPIEL") + extension), run.Report(extension));
  }
}

// The characters a page shows, as ISO 8859-1 bytes: the page's entities and
// references by number resolved, its other bytes taken as ISO 8859-1.
std::string ShownByPage(const std::string& page) {
  static const std::map<std::string, char> kEntities = {
      {"auml", '\xE4'}, {"ouml", '\xF6'}, {"uuml", '\xFC'}, {"Auml", '\xC4'},
      {"Ouml", '\xD6'}, {"Uuml", '\xDC'}, {"szlig", '\xDF'}, {"amp", '&'},
      {"lt", '<'},      {"gt", '>'},      {"quot", '"'}};
  std::string out;
  for (std::size_t at = 0; at < page.size(); ++at) {
    std::size_t end = page[at] == '&' ? page.find(';', at) : std::string::npos;
    if (end == std::string::npos) {
      out += page[at];
      continue;
    }
    std::string name = page.substr(at + 1, end - at - 1);
    if (name.size() > 1 && name[0] == '#') {
      out += static_cast<char>(std::stoi(name.substr(1)));
    } else {
      out += kEntities.at(name);
    }
    at = end;
  }
  return out;
}

TEST(EncodingEndToEnd, Utf8FileAnswersInUtf8WithTheCharactersOfItsLatin1Twin) {
  // Umlauts, sharp s and other letters of ISO 8859-1; names of 50
  // characters are cut in characters, so the dots of the text reports line
  // up in a UTF-8 editor.
  const std::string latin1 =
      "* Turnier in K\xF6ln\r\n"
      " Partie \xC4 1\r\n 3\r\n 30 M\xFCller\r\n 20 Gro\xDF\r\n 10 Jos\xE9 Pe\xF1" "a\r\n"
      " Partie \xD6 2\r\n 3\r\n 25 Gro\xDF\r\n 15 \xDC\xE4\xF6\xFC\xC4\xD6\xDC\xDF"
      "\xE9\xE8\xEA\xEB\xE0\xE2\xE7\xEE\xEF\xF4\xFB\xF9\xFF\xC9\xC8\xCA\xCB\xC0\xC2\xC7"
      "\xCE\xCF\xD4\xDB\xD9\xF1\xD1\xE5\xC5\xF8\xD8\xE6\xC6\xAA\xBA\xB5xyzabcdef\r\n"
      " 5 M\xFCller\r\n";
  const std::string utf8 = Utf8OfLatin1(latin1);
  ReportsRun byLatin1 = RunOnResults(latin1);
  ASSERT_EQ(0, byLatin1.outcome.exitCode);
  for (const std::string& file : {utf8, "\xEF\xBB\xBF" + utf8, Replaced(utf8, "\r\n", "\n")}) {
    ReportsRun byUtf8 = RunOnResults(file);
    EXPECT_EQ(0, byUtf8.outcome.exitCode);
    EXPECT_EQ("", byUtf8.outcome.stdoutBytes);
    // The one name beyond 50 characters is told, cut in characters.
    EXPECT_EQ(0u, byUtf8.outcome.stderrBytes.find("T.DAT:10: Warnung: Der Name ist länger als 50 Zeichen"))
        << byUtf8.outcome.stderrBytes;
    const std::string& said = byUtf8.outcome.stderrBytes;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n'));
    EXPECT_NE(std::string::npos, said.find("der Rest „cdef“ wird überlesen.\n"));
    EXPECT_EQ(Utf8OfLatin1(byLatin1.par), byUtf8.par);
    EXPECT_EQ(Utf8OfLatin1(byLatin1.lst), byUtf8.lst);
    const std::string& page = byUtf8.htm;
    for (char c : page) EXPECT_LT(static_cast<unsigned char>(c), 128) << "a raw byte in the page";
    EXPECT_NE(std::string::npos, page.find("M&uuml;ller"));
    EXPECT_NE(std::string::npos, page.find("Jos&#233; Pe&#241;a"));
    EXPECT_EQ(ShownByPage(byLatin1.htm), ShownByPage(page));
  }
}

TEST(EncodingEndToEnd, Utf8PageWritesSmallAWithAcuteByItsNumber) {
  // Byte 225 is the sharp s of code page 437; in a UTF-8 file it is "á".
  ReportsRun run = RunOnResults(" Partie\r\n 3\r\n 3 \xC3\xA1\r\n 2 B\r\n 1 C\r\n");
  EXPECT_EQ(0, run.outcome.exitCode);
  EXPECT_NE(std::string::npos, run.htm.find(">&#225;<"));
  EXPECT_EQ(std::string::npos, run.htm.find("&szlig;"));
  EXPECT_NE(std::string::npos, run.lst.find(" \xC3\xA1..."));
}

TEST(EncodingEndToEnd, CharactersBeyondLatin1BecomeQuestionMarks) {
  // "Ōno" and "Ozan" differ in one character; "?no" takes its place.
  ReportsRun run = RunOnResults(" Partie\r\n 3\r\n 3 \xC5\x8Cno\r\n 2 \xE2\x82\xAC\r\n 1 B\r\n"
                  " Partie\r\n 2\r\n 2 \xC5\x8Cno\r\n 1 B\r\n");
  EXPECT_EQ(0, run.outcome.exitCode);
  EXPECT_NE(std::string::npos, run.lst.find(" ?no..."));
  EXPECT_NE(std::string::npos, run.lst.find(" ?...."));
  EXPECT_NE(std::string::npos, run.htm.find(">?no<"));
  EXPECT_EQ(
      "T.DAT:3: Warnung: Das Zeichen U+014C gibt es in ISO 8859-1 nicht; es wird als \"?\" gelesen.\n"
      "T.DAT:4: Warnung: Das Zeichen U+20AC gibt es in ISO 8859-1 nicht; es wird als \"?\" gelesen.\n"
      "T.DAT:8: Warnung: Das Zeichen U+014C gibt es in ISO 8859-1 nicht; es wird als \"?\" gelesen.\n",
      run.outcome.stderrBytes);
}

TEST(EncodingEndToEnd, FileThatIsNoUtf8KeepsItsBytes) {
  // Code page 437 umlauts of the example, and UTF-8 that is not strictly
  // valid (an overlong form, a surrogate, beyond U+10FFFF, a cut sequence):
  // byte for byte as ever.
  const std::string base = " Partie\r\n 3\r\n 3 M\xC3\xBCller\r\n 2 X";
  for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3"}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    ReportsRun run = RunOnResults(base + bad + "\r\n 1 B\r\n");
    EXPECT_EQ(0, run.outcome.exitCode);
    EXPECT_NE(std::string::npos, run.lst.find(" M\xC3\xBCller.."));
    EXPECT_NE(std::string::npos, run.lst.find(" X" + bad + "."));
  }
  ReportsRun saison = RunOnResults(ReadExample("SAISON.DAT"));
  for (const std::string& extension : kReportExtensions) {
    EXPECT_EQ(ReadExample(std::string("SAISON") + extension), saison.Report(extension));
  }
}

}  // namespace
