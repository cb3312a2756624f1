#include "explain/encoding_warnings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "base/code_page.h"
#include "base/diagnostics.h"
#include "base/system_remedies.h"
#include "base/held_text.h"
#include "base/text_file.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "explain/game_lines.h"

namespace {

// Every warning waits for the held text, whose lines it counts.
void Warn(const ResultsFile& f, std::size_t offset, std::string text) {
    f.out.Warning(offset, std::move(text));
}

std::string HexByte(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(byte));
  return hex;
}

// The column of an offset as a UTF-8 editor counts it: a well-formed
// sequence is one character, every other byte one.
std::size_t Utf8EditorColumn(const ResultsFile& f, std::size_t offset) {
  const std::string_view held = f.Text();
  std::size_t start = offset;
  while (start > 0 && held[start - 1] != '\r' && held[start - 1] != '\n') --start;
  std::size_t column = 1;
  for (std::size_t at = start; at < offset;) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(held, at, codePoint);
    at += length > 0 ? length : 1;
    ++column;
  }
  return column;
}

// A file that is not UTF-8 only because of a few bytes, or one cut inside
// its last character.
void WarnAboutDamagedUtf8(const ResultsFile& f, const TextPreparation& form) {
  if (form.damagedAt == kNoPlace) return;
  const unsigned char byte = form.damagedByte;
  const uint32_t inWindows = Windows1252Character(byte);
  std::string character;
  AppendUtf8(character, inWindows);
  // A space or an invisible character is named by its code point.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(inWindows));
  const std::string asWindows =
      inWindows == 0 ? "in Windows-1252 kein Zeichen"
                     : "in Windows-1252 " + (ShowsNoMark(inWindows) ? std::string(code)
                                                                    : QuotedName(character));
  const std::string readAs = "; die ganze Datei wurde deshalb als Codepage 437 gelesen, "
                             "jedes Byte ein Zeichen.";
    f.out.WarningWithColumn(
      form.damagedAt, Utf8EditorColumn(f, form.damagedAt),
      form.cutAtEnd
          ? "Die Datei endet mitten in einem UTF-8-Zeichen (Byte " + HexByte(byte) + ", " +
                asWindows + ")" + readAs +
                " Abhilfe: das letzte Zeichen vervollständigen oder löschen und die Datei als "
                "UTF-8 speichern."
          : "Das Byte " + HexByte(byte) + " (" + asWindows +
                ") ist kein UTF-8, obwohl die Datei UTF-8-Zeichen enthält" + readAs +
                " Abhilfe: diese Zeile als UTF-8 speichern; eine ganz in Windows-1252 "
                "gespeicherte Datei " + ToUtf8Remedy("WINDOWS-1252") + ".");
}

std::string OrderName(Utf16Order order) {
  return order == Utf16Order::kBigEndian ? "UTF-16BE" : "UTF-16LE";
}

void WarnAboutBrokenUtf16(const ResultsFile& f, const TextPreparation& form) {
  if (form.brokenUtf16 == Utf16Order::kNone) return;
    f.out.WarningAtPlace(
      form.utf16BreakAt, {form.utf16BreakLine, form.utf16BreakColumn},
      "Die Datei beginnt mit der Byte-Order-Mark von " + OrderName(form.brokenUtf16) +
          ", ist aber hier kein gültiges UTF-16 mehr (" +
          (form.utf16OddLength ? std::string("sie hat eine ungerade Zahl von Bytes")
                               : "ein Surrogat ohne sein Gegenstück, Byte " +
                                     NumberText(static_cast<long long>(form.utf16BreakByte)) +
                                     " der Datei, von 0 an gezählt") +
          "); sie wurde deshalb Byte für Byte als Codepage 437 gelesen. Abhilfe: die Datei "
          "als UTF-8 speichern.");
}

// Said as a warning after a complete run, as a hint after a failure.
std::string Utf16WithoutMarkText(Utf16Order order) {
  return "Die Datei sieht nach " + OrderName(order) +
         " ohne Byte-Order-Mark aus (in ihrer ersten Zeile ist jedes zweite Byte 0) und "
         "wurde Byte für Byte gelesen. Abhilfe: die Datei " + ToUtf8Remedy(OrderName(order)) +
         ".";
}

// A byte that code page 437 shows as a frame, block, Greek or mathematical
// sign (B0 to FE) and Windows-1252 as a letter; E1 is the ß of code page
// 437 files and FF its no-break space, and both are left out.
bool LooksLikeWindows1252(unsigned char byte) {
  return byte >= 0xB0 && byte != 0xE1 && byte != 0xFF && IsLetter(Windows1252Character(byte));
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A letter as a neighbour in a word: an ASCII letter, or (`ascii` false)
// a byte that Windows-1252 takes as a letter.
bool LetterAt(std::string_view text, std::size_t i, bool ascii) {
  if (i >= text.size()) return false;
  if (IsAsciiLetter(text[i])) return true;
  const unsigned char byte = static_cast<unsigned char>(text[i]);
  return !ascii && byte >= 0x80 && IsLetter(Windows1252Character(byte));
}

// A file read byte for byte whose names and titles have, above 127, only
// letters of Windows-1252, and in at least one of them, inside a word (a
// letter on both sides, at least one of them ASCII), a byte that code page
// 437 would show as a sign: told at the first such line. A sign of code
// page 437 stands beside a digit or a blank ("30°C", "m²"), a frame drawn
// in it apart from the words. A file that holds UTF-8 is told of that
// instead (TellAboutEncoding): its bytes in Windows-1252 are no example.
void WarnAboutWindows1252(const ResultsFile& f) {
  if (f.Encoding() != TextEncoding::kAsRead) return;
  if (f.Trace().form.damagedAt != kNoPlace) return;
  std::size_t firstAt = kNoPlace;
  std::string_view firstText;
  auto look = [&](std::string_view text, std::size_t at) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x80) continue;
      if (!IsLetter(Windows1252Character(byte))) return false;
      const bool inWord = i > 0 && ((LetterAt(text, i - 1, true) && LetterAt(text, i + 1, false)) ||
                                    (LetterAt(text, i - 1, false) && LetterAt(text, i + 1, true)));
      if (LooksLikeWindows1252(byte) && inWord && firstAt == kNoPlace) {
        firstAt = at;
        firstText = text;
      }
    }
    return true;
  };
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    if (!look(game.title.view(), TitleAt(f, k))) return;
    for (int i = 1; i <= game.resultCount; ++i) {
      if (!look(f.tournament.names.GetName(game.results[i]->playerId), ResultLineAt(f, k, i))) return;
    }
  }
  if (firstAt == kNoPlace) return;
  const std::string_view shown = WithoutOuterBlanks(firstText);
  Warn(f, firstAt, "Die Datei sieht nach Windows-1252 (oder ISO 8859-1) aus, wurde aber als "
                "Codepage 437 gelesen: " + QuotedName(CodePage437ToUtf8(shown)) +
                    " hieße in Windows-1252 " + QuotedName(AsWindows1252(shown)) +
                    ". Abhilfe: die Datei " + ToUtf8Remedy("WINDOWS-1252") + ".");
}

// Said as a warning after a complete run, as a hint after a failure.
std::string Utf32Text(const TextPreparation& form) {
  const std::string name = form.utf32 == Utf16Order::kBigEndian ? "UTF-32BE" : "UTF-32LE";
  return (form.utf32Mark ? "Die Datei beginnt mit der Byte-Order-Mark von " + name
                         : "Die Datei sieht nach " + name +
                               " ohne Byte-Order-Mark aus (in ihrer ersten Zeile hat jedes "
                               "Zeichen drei Bytes 0)") +
         " und wurde Byte für Byte gelesen: UTF-32 liest das Programm nicht. Abhilfe: die "
         "Datei " + ToUtf8Remedy(name) + ".";
}

}  // namespace

void WarnAboutEncoding(const ResultsFile& f) {
  WarnAboutWindows1252(f);
  TellAboutEncoding(f, false);
}

void TellAboutEncoding(const ResultsFile& f, bool failed) {
  const TextPreparation& form = f.Trace().form;
  WarnAboutDamagedUtf8(f, form);
  WarnAboutBrokenUtf16(f, form);
  if (form.utf16WithoutMark != Utf16Order::kNone) {
        if (failed) {
      f.out.Hint(0, Utf16WithoutMarkText(form.utf16WithoutMark));
    } else {
      f.out.Warning(0, Utf16WithoutMarkText(form.utf16WithoutMark));
    }
  }
  if (form.utf32 != Utf16Order::kNone) {
        if (failed) {
      f.out.Hint(0, Utf32Text(form));
    } else {
      f.out.Warning(0, Utf32Text(form));
    }
  }
}

// A byte without a character stays, so that the quotation shows it as \xNN.
std::string AsWindows1252(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const uint32_t codePoint = Windows1252Character(static_cast<unsigned char>(c));
    if (codePoint == 0 && c != '\0') {
      out += c;
    } else {
      AppendUtf8(out, codePoint);
    }
  }
  return out;
}
