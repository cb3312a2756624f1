#include "base/unicode.h"

#include <utf8proc.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Encoded(uint32_t codePoint) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t length =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// The library's own NFC of a whole text, to compare ours with.
std::string LibraryNfc(const std::string& text) {
  utf8proc_uint8_t* nfc = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
  std::string out(reinterpret_cast<const char*>(nfc));
  std::free(nfc);
  return out;
}

bool IsScalar(uint32_t codePoint) { return codePoint < 0xD800 || (codePoint > 0xDFFF && codePoint <= 0x10FFFF); }

// The quick check that lets most text skip the normalisation must never be
// wrong: a character it passes is in NFC by itself and is never the second
// of a composition. Every primary composite's decomposition ends in its
// second character; none of them may pass.
TEST(StaysInNfc, NeverPassesACharacterThatNfcWouldTouch) {
  for (uint32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c)) continue;
    const std::string text = Encoded(c);
    const std::string nfc = LibraryNfc(text);
    if (StaysInNfc(c)) {
      ASSERT_EQ(text, nfc) << std::hex << c;
      ASSERT_EQ(0, utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->combining_class) << std::hex << c;
    }
    if (nfc != text) continue;
    utf8proc_uint8_t* nfd = utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
    const std::string decomposed(reinterpret_cast<const char*>(nfd));
    std::free(nfd);
    if (decomposed == text) continue;
    // The last character of the decomposition is the composition's second.
    std::size_t last = decomposed.size() - 1;
    while ((static_cast<unsigned char>(decomposed[last]) & 0xC0) == 0x80) --last;
    utf8proc_int32_t second = 0;
    utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(decomposed.data() + last),
                     static_cast<utf8proc_ssize_t>(decomposed.size() - last), &second);
    ASSERT_FALSE(StaysInNfc(static_cast<uint32_t>(second)))
        << std::hex << c << " composes with " << second;
  }
}

// Normalised piece by piece, the text is what the library makes of it as a
// whole: table rows, then random texts mixing ASCII, letters, combining marks
// (in any order), Hangul jamo and characters that NFC replaces.
TEST(NormalizeToNfc, EqualsTheLibrarysNfcOfTheWholeText) {
  const std::string kCases[] = {
      "",
      "ASCII only\r\n",
      "e\xCC\x81",                      // e, acute: é
      "\xC3\xA9\xCC\xA3",               // é, dot below: ẹ́
      "A\xCC\x8A\xCC\x81",              // A, ring, acute: Ǻ
      "a\xCC\x81\xCC\xA3" "b",          // marks out of canonical order
      "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",  // jamo: 각
      "\xEA\xB0\x80\xE1\x86\xA8",       // syllable and jamo: 각
      "\xE2\x84\xAA\xE2\x84\xA6",       // Kelvin and Ohm signs
      "\xCC\x81" "at the start",
      " \xCC\x81 after a blank",
      "\xE0\xA4\x95\xE0\xA4\xBC",       // an excluded composition (क़)
      "\xF0\x9D\x85\x9E",               // a musical symbol NFC decomposes
  };
  for (const std::string& text : kCases) {
    std::string ours = text;
    NormalizeToNfc(ours);
    EXPECT_EQ(LibraryNfc(text), ours) << testing::PrintToString(text);
  }
  const uint32_t kPieces[] = {'a', 'e', 'o', 'u', 'A', ' ', '\r', '\n', 0xE9, 0xF6, 0x131, 0x141,
                              0x300, 0x301, 0x308, 0x323, 0x327, 0x338, 0x345, 0x3B1, 0x3C9,
                              0x1100, 0x1161, 0x11A8, 0xAC00, 0x212A, 0x2126, 0x4E2D, 0x1F3B2,
                              0x0B47, 0x0B3E, 0x0915, 0x093C, '<', '='};
  std::mt19937 random(19);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += Encoded(kPieces[random() % std::size(kPieces)]);
    std::string ours = text;
    NormalizeToNfc(ours);
    ASSERT_EQ(LibraryNfc(text), ours) << testing::PrintToString(text);
  }
}

// Runs of marks longer than any name writes them, in any order of their
// classes, also as one piece of megabytes: ordered stably by class, in time
// linear in the run, with the check called between the pieces of the work.
TEST(NormalizeToNfc, LongRunsOfMarksInLinearTime) {
  const uint32_t kMarks[] = {0x300, 0x301, 0x316, 0x323, 0x327, 0x334, 0x345, 0x35C, 0x5B0, 0x1DCE};
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    std::string text = round % 2 == 0 ? "a" : "\xE1\x84\x80";
    const int length = 17 + static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) text += Encoded(kMarks[random() % std::size(kMarks)]);
    std::string ours = text;
    NormalizeToNfc(ours);
    ASSERT_EQ(LibraryNfc(text), ours) << testing::PrintToString(text);
  }
  // 40,000 marks of class 230 before 40,000 of class 220: the dot below
  // joins the a, the rest stands in order of class.
  std::string text = "a";
  for (int i = 0; i < 40000; ++i) text += "\xCC\x81";
  for (int i = 0; i < 40000; ++i) text += "\xCC\xA3";
  std::string expected = "\xE1\xBA\xA1";  // ạ
  for (int i = 1; i < 40000; ++i) expected += "\xCC\xA3";
  for (int i = 0; i < 40000; ++i) expected += "\xCC\x81";
  NormalizeToNfc(text);
  EXPECT_EQ(expected, text);

  static int checks;
  checks = 0;
  std::string piece = "a";
  for (int i = 0; i < 1 << 20; ++i) piece += i < 1 << 19 ? "\xCC\x81" : "\xCC\xA3";
  std::string pieces = piece + "\r\n" + piece;  // two pieces of 2 MiB each
  NormalizeToNfc(pieces, [] { ++checks; });
  EXPECT_GE(checks, 4);
  struct Heard {};
  text = piece;
  EXPECT_THROW(NormalizeToNfc(text, [] { throw Heard{}; }), Heard);
}

// Pairs as the bidirectional algorithm pairs them: a pop closes only what
// it may, unmatched pops are nothing, a paragraph's end closes everything.
TEST(BidiClosing, ClosesWhatTheTextLeavesOpenInnermostFirst) {
  struct Case {
    const char* text;
    const char* closing;
  };
  const Case kCases[] = {
      {"", ""},
      {"Anna \xE2\x80\x94 B", ""},                                     // a dash begins with E2 too
      {" \xE2\x80\xAE" "abc", "\xE2\x80\xAC"},                       // RLO
      {" \xE2\x80\xAE" "abc\xE2\x80\xAC", ""},                        // RLO ... PDF
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAD" "a", "\xE2\x80\xAC\xE2\x80\xAC\xE2\x80\xAC"},  // LRE RLE LRO
      {"\xE2\x81\xA7" "x", "\xE2\x81\xA9"},                          // RLI
      {"\xE2\x81\xA8" "x", "\xE2\x81\xA9"},                          // FSI
      {"\xE2\x80\xAB\xE2\x81\xA6" "x", "\xE2\x81\xA9\xE2\x80\xAC"},  // RLE LRI: isolate first
      {"\xE2\x81\xA6\xE2\x80\xAA" "x\xE2\x81\xA9", ""},             // PDI closes the LRE within
      {"\xE2\x81\xA6" "x\xE2\x80\xAC", "\xE2\x81\xA9"},             // PDF cannot close an isolate
      {"\xE2\x80\xAC\xE2\x81\xA9" "x", ""},                           // unmatched pops
      {"\xE2\x80\xAE" "x\xE2\x80\xA9" "y", ""},                       // U+2029 ends the paragraph
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(c.closing, BidiClosing(c.text));
    EXPECT_EQ(ClusterWidth(c.text), ClusterWidth(std::string(c.text) + BidiClosing(c.text)));
  }
}

TEST(FoldCaseInto, NamesThatDifferOnlyInCaseFoldAlike) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  };
  const Case kCases[] = {
      {"\xC5\x9E" "ahin", "\xC5\x9F" "ahin", true},                      // Şahin, şahin
      {"\xCE\x91\xCE\x9B\xCE\xA6\xCE\x91", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1", true},  // ΑΛΦΑ, αλφα
      {"\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", true},  // ИВАН, иван
      {"STRASSE", "stra\xC3\x9F" "e", true},                              // full folding: ß is ss
      {"\xC3\x89" "mile", "e\xCC\x81mile", true},                         // É and e with acute
      {"\xCE\xA3\xCE\x99\xCE\xA3", "\xCF\x83\xCE\xB9\xCF\x82", true},     // ΣΙΣ, σις
      {"Y\xC4\xB1lmaz", "YILMAZ", false},                                 // dotless ı is no i
      {"M\xC3\xBCller", "Muller", false},
      {"\xE7\x8E\x8B", "\xE7\x8E\x89", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    std::string a, b;
    FoldCaseInto(c.a, a);
    FoldCaseInto(c.b, b);
    EXPECT_EQ(c.alike, a == b);
  }
}

}  // namespace

namespace {

TEST(ClusterWidth, ColumnsOfATerminalByGraphemeCluster) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t width;
  };
  const Case kCases[] = {
      {"nothing", "", 0},
      {"ASCII", "Anna", 4},
      {"controls count one each, as bytes do", "\x01\x7F\xC2\x80\xC2\x9F", 4},
      {"NBSP, ü, Ł", "\u00A0\u00FC\u0141", 3},
      {"wide characters", "\u738B\u5C0F", 4},
      {"an emoji", "\U0001F3B2", 2},
      {"e with a combining accent", "e\u0301", 1},
      {"a zero-width space", "a\u200Bb", 2},
      {"a Hangul syllable", "\uAC00", 2},
      {"Hangul jamo: one cluster", "\u1100\u1161", 2},
      {"Devanagari with its spacing vowel sign", "\u0916\u093E", 2},
      {"Devanagari with a vowel sign that is no spacing mark", "\u0915\u093F", 2},
      {"Tamil with its spacing vowel sign", "\u0B95\u0BBE", 2},
      {"a family joined by ZWJ", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},
      {"a flag", "\U0001F1E9\U0001F1EA", 2},
      {"a skin tone", "\U0001F44D\U0001F3FD", 2},
      {"a name with an emoji", "Anna \U0001F3B2", 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.width, ClusterWidth(c.text));
  }
}

// What both terminals send as itself; every other character goes out as
// "?", so that no cell of the screen takes two or none.
TEST(TakesOneCell, OneCellForPrintableCharactersOfWidthOne) {
  struct Case {
    const char* what;
    uint32_t codePoint;
    bool oneCell;
  };
  const Case kCases[] = {
      {"ASCII", 0x41, true},
      {"a blank", 0x20, true},
      {"a control character", 0x07, false},
      {"DEL", 0x7F, false},
      {"a C1 control character", 0x9B, false},
      {"the no-break space", 0xA0, true},
      {"u umlaut", 0xFC, true},
      {"a frame piece", 0x2554, true},
      {"the euro sign", 0x20AC, true},
      {"a private-use character", 0xE000, true},
      {"a wide character", 0x738B, false},
      {"an emoji", 0x1F3B2, false},
      {"a combining accent", 0x301, false},
      {"a zero-width space", 0x200B, false},
      {"a spacing vowel sign", 0x93E, false},
      {"an unassigned code point", 0x378, false},
      {"beyond Unicode", 0x110000, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.oneCell, TakesOneCell(c.codePoint));
  }
}

TEST(FoldCaseWithoutMarksInto, NamesThatDifferOnlyInTheirMarksAndCase) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  };
  const Case kCases[] = {
      {"J\u00FCrgen K\u00F6hler", "Jurgen Kohler", true},
      {"\u015E\u00FCkr\u00FC G\u00FCne\u015F", "sukru gunes", true},
      {"Jose\u0301", "JOS\u00C9", true},
      {"Anton\u00EDn Dvo\u0159\u00E1k", "Antonin Dvorak", true},
      {"\u0141ukasz", "Lukasz", false},  // ł does not decompose
      {"Y\u0131lmaz", "Yilmaz", false},  // nor does dotless ı
      {"Jurgen", "Jurgen ", false},      // blanks count
      {"M\u00FCller", "Mueller", false},
      {"\u0391\u03BD\u03C4\u03CE\u03BD\u03B7\u03C2", "\u0391\u039D\u03A4\u03A9\u039D\u0397\u03A3", true},  // Αντώνης
      {"\u0419\u043E\u0301\u0436\u0435\u0444", "\u0418\u043E\u0436\u0435\u0444", true},  // Йо́жеф
      // Marks of other scripts are vowels and voicing: कोमल is not कमल,
      // が not か.
      {"\u0915\u092E\u0932", "\u0915\u094B\u092E\u0932", false},
      {"\u304B\u3068\u3046", "\u304C\u3068\u3046", false},
      {"\u30AB\u30C8\u30A6", "\u30AC\u30C8\u30A6", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    std::string a;
    std::string b;
    FoldCaseWithoutMarksInto(c.a, a);
    FoldCaseWithoutMarksInto(c.b, b);
    EXPECT_EQ(c.alike, a == b);
  }
}

TEST(IsLetter, LettersOfEveryScriptAndNoSigns) {
  for (uint32_t c : {0x41u, 0xE9u, 0x160u, 0x3B1u, 0x738Bu, 0xAAu}) EXPECT_TRUE(IsLetter(c)) << c;
  for (uint32_t c : {0x31u, 0x20u, 0xD7u, 0x201Eu, 0x2122u, 0x301u}) EXPECT_FALSE(IsLetter(c)) << c;
}

}  // namespace
