// Line ends and encodings of the results file, end to end: an LF file reads
// as its CR LF twin, a UTF-8 file as its ISO 8859-1 twin and answers in
// UTF-8, and the files of the documented format keep every byte.
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/latin1.h"
#include "support/piped_run.h"
#include "support/test_files.h"
#include "support/xhtml_validation.h"

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(EncodingEndToEnd, LfAndCrOnlyFilesGiveTheReportsOfTheirCrLfTwin) {
  for (const char* example : {"BEISPIEL", "SAISON"}) {
    SCOPED_TRACE(example);
    const std::string crLf = ReadExample(std::string(example) + ".DAT");
    ASSERT_NE(std::string::npos, crLf.find("\r\n"));
    const std::string lf = Replaced(crLf, "\r\n", "\n");
    // A DOS file whose second half was added on Linux.
    std::size_t half = crLf.find("\r\n", crLf.size() / 2) + 2;
    const std::string mixed = crLf.substr(0, half) + Replaced(crLf.substr(half), "\r\n", "\n");
    // CR alone was read line by line before; nothing about it changes.
    const std::string crOnly = Replaced(crLf, "\r\n", "\r");
    for (const std::string& file : {lf, mixed, crOnly}) {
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

// Names in many scripts, each with an ASCII twin of the same display width.
// A season with the UTF-8 names computes as the season with their twins and
// writes the same text reports, each name as written in place of its twin:
// its full stops fill to 32 columns by the name's width.
struct ScriptName {
  const char* what;
  std::string inFile;  // as the file spells it (the first time)
  std::string held;    // as the reports write it: NFC, at most 50 characters
  std::string twin;    // ASCII, as wide as held
  std::string again;   // how later games spell it ("" for as the first time)
};

const std::string kCapek60 = [] {
  std::string name;
  for (int i = 0; i < 10; ++i) name += " \xC4\x8C" "apek";
  return name;
}();

const ScriptName kScriptNames[] = {
    {"Turkish", " Y\u0131lmaz \u015Eahin", " Y\u0131lmaz \u015Eahin", " Yilmaz Sahin", ""},
    {"Polish", " \u0141ukasz Wr\u00F3bel", " \u0141ukasz Wr\u00F3bel", " Lukasz Wrobel", ""},
    {"Czech", " Anton\u00EDn Dvo\u0159\u00E1k", " Anton\u00EDn Dvo\u0159\u00E1k", " Antonin Dvorak", ""},
    {"Croatian", " \u0110uro \u0110uri\u0107", " \u0110uro \u0110uri\u0107", " Duro Duric", ""},
    {"Greek", " \u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2",
     " \u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2",
     " Nikos Papadopoulos", ""},
    {"Cyrillic", " \u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432",
     " \u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432", " Ivan Petrov", ""},
    {"Chinese: two columns each", " \u738B\u5C0F\u660E", " \u738B\u5C0F\u660E", " Wangxm", ""},
    {"an emoji: two columns", " Anna \U0001F3B2", " Anna \U0001F3B2", " Anna xx", ""},
    {"NFD later, NFC first: one player", " Jos\u00E9 Garc\u00EDa", " Jos\u00E9 Garc\u00EDa",
     " Jose Garcia", " Jose\u0301 Garci\u0301a"},
    {"NFD first, NFC later: one player", " Zo\u0308e Bj\u00F8rn", " Z\u00F6e Bj\u00F8rn",
     " Zoe Bjorn", " Z\u00F6e Bj\u00F8rn"},
    // Eight times " Čapek" and " Č": 50 characters, 59 bytes.
    {"60 characters cut to 50", kCapek60, kCapek60.substr(0, 59), " " + std::string(59, 'C'), ""},
    {"wider than 32 columns", " \u8BF8\u845B\u4EAE \u53F8\u9A6C\u61FF \u6B27\u9633\u4FEE \u4E0A\u5B98\u5A49\u513F \u4E1C\u65B9\u6714",
     " \u8BF8\u845B\u4EAE \u53F8\u9A6C\u61FF \u6B27\u9633\u4FEE \u4E0A\u5B98\u5A49\u513F \u4E1C\u65B9\u6714",
     " Zhugeliang Simayi Ouyangxiu Shanggua", ""},
};

// The season: four games, every name in each, in a rotating order.
std::string Season(const std::function<std::string(const ScriptName&, int game)>& nameOf) {
  std::string file = "* Vereinsmeisterschaft\r\n";
  const int count = static_cast<int>(std::size(kScriptNames));
  for (int g = 0; g < 4; ++g) {
    file += " Partie " + std::to_string(g + 1) + "\r\n " + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
      const ScriptName& name = kScriptNames[(i + 3 * g) % count];
      file += " " + std::to_string(10 * (count - i) + g) + nameOf(name, g) + "\r\n";
    }
  }
  return file;
}

TEST(EncodingEndToEnd, Utf8NamesInEveryScriptComputeAsTheirAsciiTwins) {
  const std::string utf8 = Season([](const ScriptName& name, int game) {
    return game % 2 == 1 && !name.again.empty() ? name.again : name.inFile;
  });
  const std::string ascii = Season([](const ScriptName& name, int) { return name.twin; });
  ReportsRun byAscii = RunOnResults(ascii);
  ASSERT_EQ(0, byAscii.outcome.exitCode);
  for (const std::string& file : {utf8, Replaced(utf8, "\r\n", "\n")}) {
    ReportsRun byUtf8 = RunOnResults(file);
    ASSERT_EQ(0, byUtf8.outcome.exitCode);
    EXPECT_EQ("", byUtf8.outcome.stdoutBytes);
    // The one name beyond 50 characters is told, cut in characters.
    EXPECT_EQ("T.DAT:14: Warnung: Der Name ist länger als 50 Zeichen; es gilt nur „" +
                  kCapek60.substr(0, 59) + "“, der Rest „apek Čapek“ wird überlesen.\n",
              byUtf8.outcome.stderrBytes);
    for (const char* extension : {".PAR", ".LST"}) {
      SCOPED_TRACE(extension);
      std::string asTwins = byUtf8.Report(extension);
      for (const ScriptName& name : kScriptNames) {
        SCOPED_TRACE(name.what);
        const std::string twin = name.twin.substr(0, 50);
        // Each name stands in the report as written, followed by its dots.
        EXPECT_NE(std::string::npos, asTwins.find(name.held + (twin.size() < 32 ? "." : " ")));
        asTwins = Replaced(asTwins, name.held, twin);
      }
      EXPECT_EQ(byAscii.Report(extension), asTwins);
    }
    const std::string& page = byUtf8.htm;
    EXPECT_EQ("", XhtmlValidationErrors(page));
    for (char c : page) ASSERT_LT(static_cast<unsigned char>(c), 128) << "a raw byte in the page";
    EXPECT_NE(std::string::npos, page.find(">&#321;ukasz Wr&#243;bel<"));
    EXPECT_NE(std::string::npos, page.find(">Anna &#127922;<"));
    EXPECT_NE(std::string::npos, page.find(">&#29579;&#23567;&#26126;<"));
    EXPECT_EQ(std::count(byAscii.htm.begin(), byAscii.htm.end(), '\n'),
              std::count(page.begin(), page.end(), '\n'));
  }
}

TEST(EncodingEndToEnd, Utf8WarningsFoldCaseByUnicodeAndNameTheCharacter) {
  // Names that differ only in case in Turkish and Greek; a title whose first
  // character is a letter beyond ASCII; a count line whose filler is "Ł"
  // and whose token comes third in characters (fourth in bytes).
  ReportsRun warned = RunOnResults(" Partie\r\n 4\r\n 4 \u015Eahin\r\n 3 \u0391\u039B\u03A6\u0391\r\n"
                           " 2 \u015Fahin\r\n 1 \u03B1\u03BB\u03C6\u03B1\r\n"
                           "\u00C9tape 2\r\n 2\r\n 2 \u015Eahin\r\n 1 B\r\n");
  EXPECT_EQ(0, warned.outcome.exitCode);
  EXPECT_EQ(
      "T.DAT:5: Warnung: Der Name \u201E \u015Fahin\u201C unterscheidet sich von \u201E \u015Eahin\u201C (Zeile 3) nur in "
      "Gro\u00DF-/Kleinschreibung, Leerzeichen oder Tabulatoren; beide gelten als verschiedene Spieler.\n"
      "T.DAT:6: Warnung: Der Name \u201E \u03B1\u03BB\u03C6\u03B1\u201C unterscheidet sich von \u201E \u0391\u039B\u03A6\u0391\u201C (Zeile 4) nur in "
      "Gro\u00DF-/Kleinschreibung, Leerzeichen oder Tabulatoren; beide gelten als verschiedene Spieler.\n"
      "T.DAT:7: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen \u201E\u00C9\u201C (U+00C9) "
      "wird als F\u00FCllzeichen \u00FCberlesen; gelesen: der Titel \u201Etape 2\u201C.\n",
      warned.outcome.stderrBytes);
  EXPECT_NE(std::string::npos, warned.par.find("tape 2"));

  ReportsRun failed = RunOnResults(" Partie\r\n\u0141 3x\r\n 3 A\r\n");
  EXPECT_EQ(106, failed.outcome.exitCode);
  EXPECT_EQ(0u, failed.outcome.stderrBytes.find("T.DAT:2:3: Fehler 106: \u201E3x\u201C"))
      << failed.outcome.stderrBytes;
  EXPECT_NE(std::string::npos, failed.outcome.stderrBytes.find("\u201E\u0141\u201C (U+0141)"))
      << failed.outcome.stderrBytes;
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
