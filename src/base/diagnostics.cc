#include "base/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "base/text_file.h"
#include "base/utf8.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

Diagnostics diagnostics;

// The embeddings, overrides and isolates that would turn the rest of a
// line around on the terminal, and the marks that set a direction: the
// left-to-right and right-to-left marks and the Arabic letter mark.
bool ChangesDirection(uint32_t codePoint) {
  return (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0x200E ||
         codePoint == 0x200F || codePoint == 0x061C;
}

void AppendHex(std::string& out, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
  out += hex;
}

}  // namespace

void WriteAll(int descriptor, std::string_view rest) {
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 ends the loop too; retrying it could spin forever without progress.
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

Diagnostics& TheDiagnostics() { return diagnostics; }

void Diagnostics::Reset() {
  resultsFile_.clear();
  resultsText_ = std::string_view();
  resultsEncoding_ = TextEncoding::kAsRead;
  lines_ = LineIndex();
  entries_.clear();
  moreWarnings_ = 0;
  hasError_ = false;
  lost_ = false;
}

void Diagnostics::Error(int number, std::size_t offset, bool withColumn, std::string text) {
  entries_.push_back({Kind::kError, number, {}, offset, withColumn, std::move(text), 0});
  // Set only after push_back has succeeded: if that throws for lack of memory, HasError does not
  // report an error that was never stored.
  hasError_ = true;
}

void Diagnostics::ErrorOfFile(int number, std::string file, std::string text) {
  entries_.push_back({Kind::kError, number, std::move(file), kNoPlace, false, std::move(text), 0});
  hasError_ = true;
}

void Diagnostics::Hint(std::size_t offset, std::string text) {
  entries_.push_back({Kind::kHint, 0, {}, offset, false, std::move(text), 0});
}

void Diagnostics::HintOfFile(std::string file, std::string text) {
  entries_.push_back({Kind::kHint, 0, std::move(file), kNoPlace, false, std::move(text), 0});
}

void Diagnostics::Warning(std::size_t offset, std::string text) {
  entries_.push_back({Kind::kWarning, 0, {}, offset, false, std::move(text), 0});
}

void Diagnostics::WarningWithColumn(std::size_t offset, std::size_t column, std::string text) {
  entries_.push_back({Kind::kWarning, 0, {}, offset, true, std::move(text), column});
}

void Diagnostics::WarningAtPlace(std::size_t offset, LinePlace place, std::string text) {
  entries_.push_back({Kind::kWarning, 0, {}, offset, true, std::move(text), place.column, place.line});
}

std::string Diagnostics::Render() const {
  if (entries_.empty() && moreWarnings_ == 0) return {};
  // Errors and their hints in the order they were given, then the warnings
  // in file order; only the first warnings are shown.
  std::vector<const Entry*> shown;
  std::vector<const Entry*> warnings;
  for (const Entry& entry : entries_) {
    (entry.kind == Kind::kWarning ? warnings : shown).push_back(&entry);
  }
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Entry* a, const Entry* b) { return a->offset < b->offset; });
  const std::size_t cut =
      warnings.size() > kMaxWarningsShown ? warnings.size() - kMaxWarningsShown : 0;
  warnings.resize(warnings.size() - cut);
  const std::size_t hidden = cut + moreWarnings_;
  shown.insert(shown.end(), warnings.begin(), warnings.end());

  const std::string resultsName = ShownName(resultsFile_);
  std::string out;
  for (const Entry* entry : shown) {
    if (!entry->file.empty()) {
      out += ShownName(entry->file);
    } else {
      out += resultsName;
      if (entry->offset != kNoPlace) {
        const LinePlace place = PlaceOf(entry->offset);
        out += ':' + std::to_string(entry->line > 0 ? entry->line : place.line);
        if (entry->withColumn) {
          out += ':' + std::to_string(entry->column > 0 ? entry->column : place.column);
        }
      }
    }
    switch (entry->kind) {
      case Kind::kError: {
        char number[16];
        std::snprintf(number, sizeof number, ": Fehler %03d: ", entry->number);
        out += number;
        break;
      }
      case Kind::kHint: out += ": Hinweis: "; break;
      case Kind::kWarning: out += ": Warnung: "; break;
    }
    out += entry->text;
    out += '\n';
  }
  if (hidden > 0) {
    out += resultsName + ": Hinweis: " + std::to_string(hidden) +
           (hidden == 1 ? " weitere Warnung" : " weitere Warnungen") +
           " nicht gezeigt.\n";
  }
  return out;
}

void Diagnostics::KeepResultsText(std::string_view text, TextEncoding encoding) {
  resultsText_ = text;
  resultsEncoding_ = encoding;
  lines_ = LineIndex(resultsText_);
}

// In a UTF-8 text the column counts characters, as an editor shows it.
LinePlace Diagnostics::PlaceOf(std::size_t offset) const {
  LinePlace place = lines_.PlaceOf(offset);
  if (resultsEncoding_ == TextEncoding::kUtf8 && offset <= resultsText_.size() && place.column > 1) {
    const std::size_t start = offset - (place.column - 1);
    place.column = Utf8CharacterCount(resultsText_.substr(start, offset - start)) + 1;
  }
  return place;
}

namespace {

// Where the line that a CR at `at` ends is followed by the next: after the
// CR, and after an LF right after it.
std::size_t AfterLineEnd(std::string_view text, std::size_t at) {
  std::size_t next = at + 1;
  if (next < text.size() && text[next] == kLineFeed) ++next;
  return next;
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
  marks_.reserve(text.size() / kStride + 1);
  std::size_t line = 1;
  std::size_t start = 0;
  std::size_t at = text.find(kCarriageReturn);
  for (std::size_t mark = 0; mark <= text.size(); mark += kStride) {
    // Every line end that a line begins after, up to the mark.
    while (at != std::string_view::npos && AfterLineEnd(text, at) <= mark) {
      ++line;
      start = AfterLineEnd(text, at);
      at = text.find(kCarriageReturn, at + 1);
    }
    marks_.push_back({line, start});
  }
}

LinePlace LineIndex::PlaceOf(std::size_t offset) const {
  if (marks_.empty()) return {1, offset + 1};
  const std::size_t end = std::min(offset, text_.size());
  const Mark& mark = marks_[end / kStride];
  std::size_t line = mark.line;
  std::size_t start = mark.lineStart;
  // A CR just before the mark whose LF stands at it ends its line after
  // the mark. Only the bytes up to the offset are looked at, however long
  // the line that holds it.
  const std::string_view before = text_.substr(0, end);
  const std::size_t from = end / kStride * kStride;
  for (std::size_t at = before.find(kCarriageReturn, from > 0 ? from - 1 : 0);
       at != std::string_view::npos; at = before.find(kCarriageReturn, at + 1)) {
    const std::size_t next = AfterLineEnd(text_, at);
    if (next <= start) continue;
    if (next > offset) break;
    ++line;
    start = next;
  }
  return {line, offset - start + 1};
}

std::string Shown(std::string_view bytes, TextEncoding encoding) {
  // A UTF-8 file's text shows its characters as a file name does.
  if (encoding == TextEncoding::kUtf8) return ShownName(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      // Control bytes never reach the terminal raw; a byte above 127 of a
      // file that is not UTF-8 is no character the terminal could show.
      AppendHex(out, byte);
    }
  }
  return out;
}

std::string ShownName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    uint32_t codePoint = 0;
    // U+0080 to U+009F are control characters even when validly encoded, hence the 0xA0 limit
    // below.
    const std::size_t length = byte >= 0x80 ? Utf8Sequence(bytes, at, codePoint) : 0;
    if (byte >= 32 && byte < 127) {
      out += static_cast<char>(byte);
      ++at;
    } else if (length > 0 && codePoint >= 0xA0 && !ChangesDirection(codePoint)) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      // Only one byte is consumed, so decoding resumes at the next and a valid character after a
      // broken byte survives. U+202E comes out as \xE2\x80\xAE.
      AppendHex(out, byte);
      ++at;
    }
  }
  return out;
}

std::string Quoted(std::string_view bytes, TextEncoding encoding) {
  return "\u201E" + Shown(bytes, encoding) + "\u201C";
}

std::string QuotedName(std::string_view bytes) {
  return "\u201E" + ShownName(bytes) + "\u201C";
}

void WriteDiagnostics(int descriptor) {
  std::string text;
  bool complete = !diagnostics.Lost();
  try {
    // If Render throws, text stays empty and only the notice of loss is written; after MarkLost
    // the notice follows the rendered lines.
    text = diagnostics.Render();
  } catch (...) {
    complete = false;
  }
  WriteAll(descriptor, text);
  if (!complete) WriteDiagnosticsLost(descriptor);
}

void WriteDiagnosticsLost(int descriptor) {
  WriteAll(descriptor, std::string_view(kDiagnosticsLost, sizeof kDiagnosticsLost - 1));
}
