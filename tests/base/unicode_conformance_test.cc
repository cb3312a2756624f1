// The program's NFC, case folding and grapheme breaks against Unicode's own
// files of the version the library implements, as Debian's unicode-data
// ships them: NormalizationTest.txt, CaseFolding.txt, UnicodeData.txt and
// GraphemeBreakTest.txt. The expected folding is computed here from those
// files alone, not from the library.
#include "base/unicode.h"
#include "base/utf8.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

namespace {

using CodePoints = std::vector<uint32_t>;

std::string Utf8(const CodePoints& points) {
  std::string out;
  for (const uint32_t c : points) AppendUtf8(out, c);
  return out;
}

std::string Hex(const CodePoints& points) {
  std::ostringstream out;
  for (const uint32_t c : points) out << std::hex << std::uppercase << c << ' ';
  return out.str();
}

// The lines of one of Unicode's files, also from its compressed copy; an
// empty list, and a failure naming the package, when neither is there.
std::vector<std::string> UnicodeFileLines(const std::string& name) {
  const std::string path = std::string(QUIRALEN_UNICODE_DATA) + "/" + name;
  std::string text;
  if (std::ifstream file(path, std::ios::binary); file) {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else if (std::ifstream packed(path + ".bz2"); packed) {
    if (FILE* pipe = ::popen(("bzip2 -dc '" + path + ".bz2'").c_str(), "r")) {
      char buffer[65536];
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
      ::pclose(pipe);
    }
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) {
    ADD_FAILURE() << path << " cannot be read: install Debian's unicode-data (and bzip2)";
  }
  return lines;
}

CodePoints ParseCodePoints(const std::string& field) {
  CodePoints points;
  std::istringstream in(field);
  for (std::string word; in >> word;) points.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
  return points;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  return fields;
}

bool IsScalar(uint32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

std::string Nfc(const CodePoints& points) {
  std::string text = Utf8(points);
  NormalizeToNfc(text);
  return text;
}

// NormalizationTest.txt: each line c1; c2; c3; c4; c5 with c2 = NFC(c1) =
// NFC(c2) = NFC(c3) and c4 = NFC(c4) = NFC(c5); part 1 lists every single
// character that some normalisation changes.
struct NormalizationLine {
  CodePoints c[5];
  bool single;  // part 1: c1 is one character
};

const std::vector<NormalizationLine>& NormalizationLines() {
  static const std::vector<NormalizationLine> lines = [] {
    std::vector<NormalizationLine> read;
    bool partOne = false;
    for (const std::string& line : UnicodeFileLines("NormalizationTest.txt")) {
      if (line.rfind("@Part", 0) == 0) {
        partOne = line.rfind("@Part1", 0) == 0;
        continue;
      }
      const std::vector<std::string> fields = Fields(line);
      if (fields.size() < 5) continue;
      NormalizationLine entry;
      for (int i = 0; i < 5; ++i) entry.c[i] = ParseCodePoints(fields[static_cast<std::size_t>(i)]);
      entry.single = partOne;
      read.push_back(entry);
    }
    return read;
  }();
  return lines;
}

TEST(UnicodeConformance, NfcOfEveryLineOfNormalizationTest) {
  const std::vector<NormalizationLine>& lines = NormalizationLines();
  ASSERT_GT(lines.size(), 10000u);
  std::set<uint32_t> listed;
  for (const NormalizationLine& line : lines) {
    SCOPED_TRACE(Hex(line.c[0]));
    const std::string c2 = Utf8(line.c[1]);
    const std::string c4 = Utf8(line.c[3]);
    ASSERT_EQ(c2, Nfc(line.c[0]));
    ASSERT_EQ(c2, Nfc(line.c[1]));
    ASSERT_EQ(c2, Nfc(line.c[2]));
    ASSERT_EQ(c4, Nfc(line.c[3]));
    ASSERT_EQ(c4, Nfc(line.c[4]));
    if (line.single) listed.insert(line.c[0][0]);
  }
  // Every character that part 1 does not list is its own NFC.
  for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c) || listed.count(c) != 0) continue;
    ASSERT_EQ(Utf8({c}), Nfc({c})) << std::hex << c;
  }
}

// Hangul composition takes only U+11A8 to U+11C2 as a trailing consonant:
// every LV syllable, written as one or as its two jamo, followed by every
// jamo from U+1160 to U+11FF.
TEST(UnicodeConformance, HangulLvSyllableBeforeEachJamo) {
  constexpr uint32_t kSyllables = 0xAC00, kLeading = 0x1100, kVowels = 0x1161;
  constexpr uint32_t kTrailingBefore = 0x11A7, kVowelCount = 21, kTrailingCount = 28;
  for (uint32_t syllable = kSyllables; syllable <= 0xD7A3; syllable += kTrailingCount) {
    const uint32_t index = syllable - kSyllables;
    const uint32_t leading = kLeading + index / (kVowelCount * kTrailingCount);
    const uint32_t vowel = kVowels + index % (kVowelCount * kTrailingCount) / kTrailingCount;
    for (uint32_t jamo = 0x1160; jamo <= 0x11FF; ++jamo) {
      const bool trailing = jamo > kTrailingBefore && jamo < kTrailingBefore + kTrailingCount;
      const std::string expected =
          trailing ? Utf8({syllable + (jamo - kTrailingBefore)}) : Utf8({syllable, jamo});
      ASSERT_EQ(expected, Nfc({syllable, jamo})) << std::hex << syllable << ' ' << jamo;
      ASSERT_EQ(expected, Nfc({leading, vowel, jamo})) << std::hex << syllable << ' ' << jamo;
    }
  }
}

// Canonical caseless matching as Unicode defines it, NFD(fold(NFD(x))),
// from Unicode's files alone: the full decompositions of part 1 of
// NormalizationTest.txt, the combining classes of UnicodeData.txt and the
// common and full foldings of CaseFolding.txt.
class ReferenceFolding {
 public:
  ReferenceFolding() {
    for (const NormalizationLine& line : NormalizationLines()) {
      if (line.single) decomposition_[line.c[0][0]] = line.c[2];
    }
    for (const std::string& line : UnicodeFileLines("UnicodeData.txt")) {
      const std::vector<std::string> fields = Fields(line);
      if (fields.size() < 4) continue;
      const int combiningClass = std::stoi(fields[3]);
      if (combiningClass != 0) combiningClass_[ParseCodePoints(fields[0])[0]] = combiningClass;
    }
    for (const std::string& line : UnicodeFileLines("CaseFolding.txt")) {
      const std::vector<std::string> fields = Fields(line);
      if (fields.size() < 3) continue;
      const std::string status = ParseStatus(fields[1]);
      if (status == "C" || status == "F") folding_[ParseCodePoints(fields[0])[0]] = ParseCodePoints(fields[2]);
    }
  }

  CodePoints Fold(const CodePoints& text) const {
    CodePoints folded;
    for (const uint32_t c : Decomposed(text)) {
      const auto found = folding_.find(c);
      if (found == folding_.end()) {
        folded.push_back(c);
      } else {
        folded.insert(folded.end(), found->second.begin(), found->second.end());
      }
    }
    return Decomposed(folded);
  }

  const std::map<uint32_t, CodePoints>& Foldings() const { return folding_; }

 private:
  static std::string ParseStatus(const std::string& field) {
    std::string status;
    for (const char c : field) {
      if (c != ' ') status += c;
    }
    return status;
  }

  int ClassOf(uint32_t c) const {
    const auto found = combiningClass_.find(c);
    return found == combiningClass_.end() ? 0 : found->second;
  }

  CodePoints Decomposed(const CodePoints& text) const {
    CodePoints out;
    for (const uint32_t c : text) {
      const auto found = decomposition_.find(c);
      if (found == decomposition_.end()) {
        out.push_back(c);
      } else {
        out.insert(out.end(), found->second.begin(), found->second.end());
      }
    }
    // Each run of marks in order of class, stably.
    for (std::size_t at = 0; at < out.size();) {
      std::size_t end = at;
      while (end < out.size() && ClassOf(out[end]) != 0) ++end;
      std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(at),
                       out.begin() + static_cast<std::ptrdiff_t>(end),
                       [this](uint32_t a, uint32_t b) { return ClassOf(a) < ClassOf(b); });
      at = end > at ? end : at + 1;
    }
    return out;
  }

  std::unordered_map<uint32_t, CodePoints> decomposition_;
  std::unordered_map<uint32_t, int> combiningClass_;
  std::map<uint32_t, CodePoints> folding_;
};

std::string Folded(const CodePoints& text) {
  std::string folded;
  FoldCaseInto(Utf8(text), folded);
  return folded;
}

TEST(UnicodeConformance, FoldingIsCanonicalCaselessMatching) {
  const ReferenceFolding reference;
  ASSERT_GT(reference.Foldings().size(), 1000u);
  for (const auto& [c, mapping] : reference.Foldings()) {
    ASSERT_EQ(Utf8(reference.Fold({c})), Folded({c})) << std::hex << c;
  }
  for (const NormalizationLine& line : NormalizationLines()) {
    SCOPED_TRACE(Hex(line.c[0]));
    for (const CodePoints& text : line.c) ASSERT_EQ(Utf8(reference.Fold(text)), Folded(text));
    // Canonically equivalent texts match.
    ASSERT_EQ(Folded(line.c[0]), Folded(line.c[1]));
    ASSERT_EQ(Folded(line.c[0]), Folded(line.c[2]));
  }
  // The iota subscript folds to a new starter, after which the diaeresis
  // stands: ᾳ̈ and Α̈Ι match.
  EXPECT_EQ(Folded({0x20, 0x1FB3, 0x308}), Folded({0x20, 0x391, 0x308, 0x399}));
  EXPECT_EQ(Utf8(reference.Fold({0x20, 0x1FB3, 0x308})), Folded({0x20, 0x1FB3, 0x308}));
}

// GraphemeBreakTest.txt: "÷" where a grapheme cluster ends, "×" where it
// does not, between the code points of each line.
TEST(UnicodeConformance, GraphemeBreaksOfGraphemeBreakTest) {
  const std::string kBreak = "\xC3\xB7", kNoBreak = "\xC3\x97";
  int lines = 0;
  for (const std::string& line : UnicodeFileLines("auxiliary/GraphemeBreakTest.txt")) {
    std::istringstream in(line.substr(0, line.find('#')));
    CodePoints points;
    std::vector<bool> breaks;  // before each code point after the first
    for (std::string word; in >> word;) {
      if (word == kBreak || word == kNoBreak) {
        if (!points.empty()) breaks.push_back(word == kBreak);
      } else {
        points.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
      }
    }
    if (points.empty()) continue;
    ++lines;
    int32_t state = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      ASSERT_EQ(breaks[i - 1], GraphemeBreakBetween(points[i - 1], points[i], state))
          << line << " (before code point " << i + 1 << ")";
    }
  }
  EXPECT_GT(lines, 500);
}

}  // namespace
