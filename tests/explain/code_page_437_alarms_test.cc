// The encoding warnings on a large set of generated code page 437 files
// that use every sign of the code page as such files use them: umlauts,
// accents and ß in words, units and mathematical signs beside numbers,
// Greek letters as symbols, frames and shading drawn in comments and
// titles. None of them may be called Windows-1252 or damaged UTF-8; the
// UTF-8 twin of each, with one Windows-1252 line pasted in, must be called
// damaged UTF-8. The files come from a fixed seed, so every run checks the
// same set.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/code_page.h"
#include "base/utf8.h"
#include "explain/encoding_warnings.h"
#include "support/results_file_test.h"

namespace {

class CodePage437AlarmsTest : public ResultsFileTest {};

// Words of names and titles in code page 437: umlauts, ß and accented
// letters (80 to A5) at the start, inside and at the end of words.
const char* const kWords[] = {
    "J\x81rgen", "K\x94hler", "Gro\xE1", "Wei\xE1", "\x8E" "rger", "\x99" "zt\x81rk", "\x9A" "lker",
    "M\x81ller", "Stra\xE1" "e", "Schr\x94" "der", "Bj\x94rn", "Jos\x82", "Ni\xA4o", "\x8F" "sa",
    "\x80" "elik", "Fran\x87ois", "G\x81nes", "Andr\x82", "Ren\x82", "Gau\xE1", "S\x9B" "ren",
    "\x83" "tre", "na\x8Bve", "Ma\x91" "l", "\x92" "rlig", "\xA0" "ngel", "M\x85" "rz", "\xA1" "sla",
    "Mu\xA2" "oz", "J\xA3" "lia", "K\x88" "rt", "L\x89" "a", "Bl\x8Cme", "R\x8D" "ma", "\x90" "mile",
    "Cr\x93" "pe", "W\x95" "rz", "Fl\x96" "te", "\x97" "tre", "N\x98" "ne", "\xA5" "u\xA4" "ez",
    "B\x84r", "\x86" "se", "Cr\x8A" "me", "Anna", "Bernd", "Carla", "Dieter", "Partie", "Finale", "Runde", "Tisch", "Saison", "Turnier",
};

// Signs beside a number or standing alone, as code page 437 files write
// them: every sign of its upper half that is no letter and no frame.
std::string Sign(std::mt19937& rng) {
  const std::string number = std::to_string(rng() % 100);
  switch (rng() % 24) {
    case 0: return number + "\xF8" "C";           // 30°C
    case 1: return "\xF1" + number;               // ±5
    case 2: return "m\xFD";                       // m²
    case 3: return number + "\xAB";               // 2½
    case 4: return number + "\xAC";               // 2¼
    case 5: return number + "\xE6" "m";           // 10µm
    case 6: return "\xF2 " + number;              // ≥ 10
    case 7: return "\xF3 " + number;              // ≤ 10
    case 8: return number + " \xF6 " + number;    // 6 ÷ 2
    case 9: return "\xF7" + number;               // ≈3
    case 10: return number + "\xF9" + number;     // 2∙3
    case 11: return number + "\xFA" + number;     // 2·3
    case 12: return "\xFB" + number;              // √2
    case 13: return "x\xFC";                      // xⁿ
    case 14: return "\xFE";                       // ■
    case 15: return number + "\x9B";              // 5¢
    case 16: return "\x9C" + number;              // £5
    case 17: return "\x9D" + number;              // ¥5
    case 18: return "\x9E" + number;              // ₧5
    case 19: return "\x9F(x)";                    // ƒ(x)
    case 20: return std::string("\xAE") + "Zitat\xAF";  // «Zitat»
    case 21: return rng() % 2 == 0 ? "\xA8" "Wer?" : "\xAD" "Ol\x82!";  // ¿Wer? ¡Olé!
    case 22: return std::string(rng() % 2 == 0 ? "\xA6" : "\xA7") + number;  // ª º
    default: return std::string(rng() % 2 == 0 ? "\xA9" : "\xAA") + number;  // ⌐ ¬
  }
}

// A Greek letter or mathematical sign of E0 to F5 as a symbol of its own,
// after a number or a blank: "5 Ω", "α", "∞".
std::string Symbol(std::mt19937& rng) {
  const char symbol = static_cast<char>(0xE0 + rng() % 22);
  if (symbol == '\xE1') return "\xE1";
  return rng() % 2 == 0 ? std::string(1, symbol) : std::to_string(rng() % 10) + " " + symbol;
}

// A drawing: a run of frame signs (B3 to DA) or shading and blocks (B0 to
// B2, DB to DF), any of them in any order, as a row of a box or a bar.
std::string Drawing(std::mt19937& rng) {
  std::string out;
  const std::size_t length = 1 + rng() % 8;
  const bool shading = rng() % 3 == 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (shading) {
      const char kShades[] = "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF";
      out += kShades[rng() % 8];
    } else {
      out += static_cast<char>(0xB3 + rng() % (0xDA - 0xB3 + 1));
    }
  }
  return out;
}

// A text of words, signs, symbols and drawings joined by blanks (or the
// no-break space of code page 437, FF, between two words).
std::string Text(std::mt19937& rng, std::size_t parts, bool drawings) {
  std::string out;
  for (std::size_t i = 0; i < parts; ++i) {
    if (i > 0) out += rng() % 20 == 0 ? '\xFF' : ' ';
    const unsigned kind = rng() % 10;
    if (kind < 5) {
      out += kWords[rng() % std::size(kWords)];
    } else if (kind < 7) {
      out += Sign(rng);
    } else if (kind < 8) {
      out += Symbol(rng);
    } else if (drawings) {
      out += Drawing(rng);
    } else {
      out += kWords[rng() % std::size(kWords)];
    }
  }
  return out;
}

// A results file of one to four games, with comment lines between them.
std::string CodePage437File(std::mt19937& rng) {
  std::string file;
  const std::size_t games = 1 + rng() % 4;
  for (std::size_t g = 0; g < games; ++g) {
    while (rng() % 3 == 0) file += "* " + Text(rng, 1 + rng() % 5, true) + "\r\n";
    file += " " + Text(rng, 1 + rng() % 4, true) + "\r\n";
    const std::size_t results = 2 + rng() % 4;
    file += " " + std::to_string(results) + "\r\n";
    for (std::size_t i = 0; i < results; ++i) {
      file += " " + std::to_string(100 - 10 * i) + " " + Text(rng, 1 + rng() % 2, false) + "\r\n";
    }
  }
  return file;
}

// True when the UTF-8 text holds a character beyond ASCII with an ASCII
// letter on both sides: UTF-8 that reads as no code page 437 word.
bool HoldsLetterInsideWord(const std::string& utf8) {
  auto letter = [&](std::size_t at) {
    return at < utf8.size() && ((utf8[at] >= 'A' && utf8[at] <= 'Z') || (utf8[at] >= 'a' && utf8[at] <= 'z'));
  };
  for (std::size_t at = 1; at < utf8.size(); ++at) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(utf8, at, codePoint);
    if (length >= 2 && letter(at - 1) && letter(at + length)) return true;
  }
  return false;
}

TEST_F(CodePage437AlarmsTest, NoGeneratedCodePage437FileIsCalledAnotherEncoding) {
  constexpr int kFiles = 5000;
  std::mt19937 rng(437);
  std::vector<bool> seen(256, false);
  int falseAlarms = 0;
  int holdingUtf8 = 0;  // files with a well-formed sequence beyond ASCII
  int twinsChecked = 0;
  std::string firstFalseAlarm;
  for (int n = 0; n < kFiles; ++n) {
    const std::string file = CodePage437File(rng);
    for (char c : file) seen[static_cast<unsigned char>(c)] = true;
    for (std::size_t at = 0; at < file.size(); ++at) {
      uint32_t codePoint = 0;
      if (Utf8Sequence(file, at, codePoint) >= 2) {
        ++holdingUtf8;
        break;
      }
    }
    ASSERT_FALSE(Read(file).has_value()) << file;
    const std::string said = Said([&](const ResultsFile& f) { WarnAboutEncoding(f); });
    if (!said.empty()) {
      ++falseAlarms;
      if (firstFalseAlarm.empty()) firstFalseAlarm = testing::PrintToString(file) + "\n" + said;
    }
    // Its UTF-8 twin with a Windows-1252 line pasted at the end.
    const std::string twin = CodePage437ToUtf8(file);
    if (!HoldsLetterInsideWord(twin)) continue;
    ++twinsChecked;
    ASSERT_FALSE(Read(twin + "* Anna Gr\xFC\xDF" "er\r\n").has_value());
    const std::string twinSaid = Said([&](const ResultsFile& f) { WarnAboutEncoding(f); });
    EXPECT_NE(std::string::npos, twinSaid.find("Das Byte 0xFC (in Windows-1252 „ü“) ist kein UTF-8"))
        << twin << twinSaid;
    EXPECT_EQ(std::string::npos, twinSaid.find("Windows-1252 (oder ISO 8859-1)")) << twinSaid;
  }
  EXPECT_EQ(0, falseAlarms) << "first: " << firstFalseAlarm;
  // The set holds every byte of the upper half, and enough files whose
  // signs form well-formed UTF-8 to put the rule to the test.
  for (int byte = 0x80; byte <= 0xFF; ++byte) EXPECT_TRUE(seen[byte]) << byte;
  EXPECT_GT(holdingUtf8, kFiles / 10);
  EXPECT_GT(twinsChecked, kFiles / 2);
}

}  // namespace
