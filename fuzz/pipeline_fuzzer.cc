// Runs a whole run in one process on an arbitrary results file: reading,
// computation and all three reports, into memory, without a terminal.
// An input that begins with byte 1 brings its own base name: the bytes
// after it up to the first CR or LF are piped as the base name line, and
// the rest after that line end is the results file.
// Every input must end in a complete run or in one of the program's runtime
// errors; anything else (a crash, a sanitizer report, an uncaught exception,
// an unknown error number, an infinity or NaN in the tables) is a finding.
// The explanations for standard error are rendered on every run and must be
// well formed and safe and name only lines the file has; after a complete
// run they must tell every kind of misleading file that the tables show.
// Each input is also run as its LF twin and as its UTF-8 twin, in which
// every byte above 127 is a character of its own, one column wide, from
// ISO 8859-1 (bytes C0 to FF) or beyond it (80 to BF become U+0100 to
// U+013F): both must end as the input itself does, with the same reports
// (those of the UTF-8 twin in UTF-8). An input that is UTF-8 (or ASCII) is
// also run as its UTF-16 twin with the byte-order mark, little- or
// big-endian by the input's length: it must end exactly as the input does,
// with the same reports to the byte (unless the twin is UTF-32 as well).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/utf8.h"
#include "console/console.h"
#include "console/terminal.h"
#include "data/tables.h"
#include "data/tournament.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/utf16_twin.h"

namespace {

bool IsProgramErrorNumber(int number) {
  switch (number) {
    case 2: case 3: case 4: case 5: case 101: case 106: case 200: case 201:
    case 203: case 205: case 207: case 215:
      return true;
    default:
      return number >= 150 && number <= 162;
  }
}

void Finding(const char* what, int number) {
  std::fprintf(stderr, "finding: %s (%d)\n", what, number);
  std::abort();
}

bool Finite(Real value) { return std::isfinite(value); }

// The UTF-8 twin of a text: each byte above 127 a character of one column
// that NFC keeps and that joins no neighbour, so that the twin reads as the
// input does, character for byte.
std::string Utf8Twin(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const unsigned codePoint = byte < 0xC0 && byte >= 0x80 ? 0x100 + (byte - 0x80) : byte;
    if (codePoint < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (codePoint >> 6));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
  }
  return out;
}


// The page must stay well-formed: no control byte but tab and the line ends.
void CheckPageBytes(const std::string& page) {
  for (unsigned char byte : page) {
    if (byte < 32 && byte != '\t' && byte != '\r' && byte != '\n') {
      Finding("control byte in the page", byte);
    }
  }
}

void CheckTablesFinite(const Tournament& t) {
  for (int i = 1; i <= t.playerCount; ++i) {
    const PlayerRecord& p = *t.players[i];
    if (!Finite(p.absolute) || !Finite(p.participationFactor) ||
        !Finite(p.previousStrength) || !Finite(p.rating) || !Finite(p.strength)) {
      Finding("infinity or NaN in a player", i);
    }
  }
  for (int k = 1; k <= t.gameCount; ++k) {
    const GameRecord& g = *t.games[k];
    if (!Finite(g.referenceValue) || !Finite(g.gameLevel) || !Finite(g.relativeGameValue)) {
      Finding("infinity or NaN in a game", k);
    }
    for (int i = 1; i <= g.resultCount; ++i) {
      if (!Finite(g.results[i]->localValue) || !Finite(g.results[i]->subjectiveLevel)) {
        Finding("infinity or NaN in a result", k);
      }
    }
  }
}

// True when a line number lies in the results file.
bool IsLineOfTheFile(std::string_view held, std::string_view digits) {
  if (digits.empty() || digits.size() > 12) return false;
  const std::size_t line = std::stoul(std::string(digits));
  return line >= 1 && line <= LineIndex(held).PlaceOf(held.size()).line;
}

// Every line that the texts name ("Zeile N"), outside the quoted contents
// of the file, is a line of the file. A base name that could itself hold such words or
// the quotation marks is not looked at, nor a results file that holds the
// closing mark: a quote of it could end early and leave its own words outside.
void CheckLinesNamedInTheText(const std::string& text, const std::string& base,
                              std::string_view held, const std::string& results, int exitCode) {
  const std::string shown = ShownName(base);
  if (shown.find("Zeile") != std::string::npos || shown.find("\u201E") != std::string::npos ||
      shown.find("\u201C") != std::string::npos || results.find("\u201C") != std::string::npos) {
    return;
  }
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 3, "\u201E") == 0) {
      const std::size_t close = text.find("\u201C", at);
      at = close == std::string::npos ? text.size() : close + 3;
      continue;
    }
    plain += text[at++];
  }
  for (std::size_t at = plain.find("Zeile "); at != std::string::npos;
       at = plain.find("Zeile ", at + 1)) {
    // "(Zeile 3)", "in Zeile 3", "wahrscheinlich Zeile 3", not "laut
    // dieser Zeile 3 Ergebnisse".
    const std::string_view before = std::string_view(plain).substr(0, at);
    const bool namesALine = before.ends_with("(") || before.ends_with(" in ") ||
                            before.ends_with(" wahrscheinlich ");
    std::size_t end = at + 6;
    while (end < plain.size() && plain[end] >= '0' && plain[end] <= '9') ++end;
    if (namesALine && end > at + 6 &&
        !IsLineOfTheFile(held, std::string_view(plain).substr(at + 6, end - at - 6))) {
      Finding("a line named in the text that the file does not have", exitCode);
    }
  }
}

// Every line begins with a file of the run (as shown: made safe) or, for a
// piped line too long to be a base name, with the program's name; then an
// optional line and column, and a known kind. No line holds a control byte
// or a control that changes the direction of text (U+202A to U+202E, U+2066
// to U+2069).
void CheckDiagnostics(const std::string& text, int exitCode, const std::string& base,
                      std::string_view held) {
  if (text.empty()) {
    // Every runtime error of these runs is explained.
    if (exitCode != 0) Finding("runtime error without an explanation", exitCode);
    return;
  }
  if (text.back() != '\n') Finding("diagnostics without a final line end", exitCode);
  std::vector<std::string> prefixes = {"quiralen"};
  for (const char* extension : {".DAT", ".PAR", ".LST", ".HTM"}) {
    prefixes.push_back(ShownName(base + extension));
  }
  std::size_t lineStart = 0;
  bool first = true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      std::string_view line(text.data() + lineStart, at - lineStart);
      // The longest name that the line begins with (a base name may itself
      // begin with the program's name).
      std::string_view rest;
      bool named = false;
      std::size_t longest = 0;
      for (const std::string& prefix : prefixes) {
        if (prefix.size() >= longest && line.substr(0, prefix.size()) == prefix) {
          rest = line.substr(prefix.size());
          longest = prefix.size();
          named = true;
        }
      }
      if (!named) Finding("diagnostic without the file name", exitCode);
      // The line and the column, each ":" and digits; the line is one of
      // the file's.
      for (int place = 0; place < 2 && rest.size() > 1 && rest[0] == ':' &&
                          rest[1] >= '0' && rest[1] <= '9';
           ++place) {
        std::size_t digits = 1;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (place == 0 && !IsLineOfTheFile(held, rest.substr(1, digits - 1))) {
          Finding("a diagnostic at a line that the file does not have", exitCode);
        }
        rest.remove_prefix(digits);
      }
      const bool error = rest.substr(0, 9) == ": Fehler ";
      if (!error && rest.substr(0, 11) != ": Hinweis: " && rest.substr(0, 11) != ": Warnung: ") {
        Finding("diagnostic of no known kind", exitCode);
      }
      if (first && (exitCode != 0) != error) Finding("first diagnostic does not fit the run", exitCode);
      first = false;
      lineStart = at + 1;
    } else if (byte < 32 || byte == 127) {
      Finding("control byte in the diagnostics", byte);
    } else if (byte == 0xE2 && at + 2 < text.size()) {
      const unsigned char second = static_cast<unsigned char>(text[at + 1]);
      const unsigned char third = static_cast<unsigned char>(text[at + 2]);
      if ((second == 0x80 && third >= 0xAA && third <= 0xAE) ||
          (second == 0x81 && third >= 0xA6 && third <= 0xA9)) {
        Finding("direction control in the diagnostics", third);
      }
    }
  }
}

// After a complete run every kind of misleading file that the tables show
// is told, or the warnings were too many to show them all.
void CheckWarningsCoverTheFile(const Tournament& t, const std::string& text) {
  if (text.find(" nicht gezeigt.") != std::string::npos) return;
  const ReaderTrace& trace = t.trace;
  auto expect = [&](bool found, const char* words, const char* what) {
    if (found && text.find(words) == std::string::npos) Finding(what, 0);
  };
  expect(t.gameCount == 0, "keine Partie", "a file without games not told");
  expect(trace.resultsPastEnd > 0, "die Datei enthält aber nur", "missing results not told");
  expect(!trace.cutTitles.empty(), "Der Titel ist länger als 50 Zeichen", "a cut title not told");
  expect(!trace.cutNames.empty(), "50 Zeichen", "a cut name not told");
  bool nameless = false;
  bool repeated = false;
  std::vector<int> gameOf(static_cast<std::size_t>(t.playerCount) + 1, 0);
  for (int k = 1; k <= t.gameCount; ++k) {
    const GameRecord& game = *t.games[k];
    const int pastEnd = k == t.gameCount ? static_cast<int>(trace.resultsPastEnd) : 0;
    for (int i = 1; i <= game.resultCount - pastEnd; ++i) {
      const int16_t n = game.results[i]->playerId;
      const std::string_view name = t.names.GetName(n);
      const bool blank = name.find_first_not_of(" \t") == std::string_view::npos;
      nameless |= blank;
      repeated |= !blank && gameOf[static_cast<std::size_t>(n)] == k;
      gameOf[static_cast<std::size_t>(n)] = k;
    }
  }
  expect(nameless, "keinen Namen", "a result without a name not told");
  expect(repeated, "schon in Zeile", "a name twice in one game not told");
}

// The base name line and how it comes: typed, or piped as it stands.
struct BaseName {
  std::string base = "F";
  std::string keys = "F\r";  // the base name and Enter
  bool piped = false;
};

struct Outcome {
  int exitCode = 0;
  std::string message;
  std::string reports[3];
};

Outcome RunOn(const BaseName& name, const std::string& results) {
  const std::string& base = name.base;
  FakeFileSystem files;  // in place while it lives
  files.Put(base + ".DAT", results);
  FakeTerminal terminal = FakeTerminal::Typing(name.keys, false, name.piped);
  Console console(terminal);
  SetConsole(&console);

  Outcome outcome;
  Evaluation run;
  try {
    outcome.exitCode = RunProgram(run, &outcome.message);
  } catch (...) {
    Finding("uncaught exception", -1);
  }
  const int exitCode = outcome.exitCode;
  if (files.Contents(base + ".DAT") != results) Finding("results file changed", exitCode);
  // A piped line is the base name as it stands, or no base name at all.
  if (name.piped && base.size() > 255 && exitCode != 201) Finding("piped line beyond 255", exitCode);
  if (name.piped && base.size() > 251 && base.size() <= 255 && exitCode != 2) {
    Finding("base name without room for the extension", exitCode);
  }
  const std::vector<std::string> reports = {base + ".PAR", base + ".LST", base + ".HTM"};
  if (exitCode == 0) {
    if (!outcome.message.empty()) Finding("message after a complete run", 0);
    if (files.Created() != reports) Finding("reports missing", int(files.Created().size()));
    CheckTablesFinite(*run.tournament);
    CheckPageBytes(files.Contents(base + ".HTM"));
  } else if (!IsProgramErrorNumber(exitCode)) {
    Finding("unknown runtime error number", exitCode);
  } else if (outcome.message.size() != 33) {
    Finding("malformed runtime error message", exitCode);
  }
  const std::string said = TheDiagnostics().Render();
  // The held text: a UTF-16 file holds its quotation marks only once made UTF-8.
  const std::string_view held = run.tournament ? run.tournament->Text() : std::string_view();
  CheckDiagnostics(said, exitCode, base, held);
  CheckLinesNamedInTheText(said, base, held, std::string(held) + results, exitCode);
  if (exitCode == 0) CheckWarningsCoverTheFile(*run.tournament, said);
  for (int i = 0; i < 3; ++i) outcome.reports[i] = files.Contents(reports[i]);
  SetConsole(nullptr);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  BaseName name;
  if (!input.empty() && input[0] == '\x01') {
    input.remove_prefix(1);
    std::size_t end = std::min(input.find_first_of("\r\n"), input.size());
    name.base = std::string(input.substr(0, end));
    name.keys = std::string(input.substr(0, end + 1));
    name.piped = true;
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  const std::string results(input);
  const Outcome original = RunOn(name, results);

  // The reader's view of the input: does it hold a lone LF or a CR before
  // a CR LF (whose LF twin would read differently), is it UTF-8 already?
  // A UTF-16 file is read as its UTF-8 text, which its LF and UTF-8 twins
  // would not be; and the LF twin of a file with a UTF-16 mark that breaks
  // its UTF-16 could be UTF-16 again.
  std::string held = results;
  TextPreparation utf16;
  DecodeUtf16File(held, utf16);
  if (utf16.fromUtf16 != Utf16Order::kNone) return 0;
  const bool utf16Mark = utf16.brokenUtf16 != Utf16Order::kNone;
  if (!held.empty() && held.back() == kEndOfData) held.pop_back();
  const bool fromUtf8 = PrepareHeldText(held).fromUtf8;
  bool crLfOnly = true;
  for (std::size_t at = results.find('\n'); at != std::string::npos; at = results.find('\n', at + 1)) {
    if (at == 0 || results[at - 1] != '\r' || (at >= 2 && results[at - 2] == '\r')) crLfOnly = false;
  }
  if (crLfOnly && !utf16Mark && results.find("\r\n") != std::string::npos) {
    std::string lf;
    for (std::size_t at = 0; at < results.size(); ++at) {
      if (results[at] == '\r' && at + 1 < results.size() && results[at + 1] == '\n') continue;
      lf += results[at];
    }
    const Outcome twin = RunOn(name, lf);
    if (twin.exitCode != original.exitCode || twin.message != original.message) {
      Finding("the LF twin ends otherwise", twin.exitCode);
    }
    for (int i = 0; i < 3; ++i) {
      if (twin.reports[i] != original.reports[i]) Finding("the LF twin writes otherwise", i);
    }
  }
  const bool ascii = std::all_of(results.begin(), results.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (fromUtf8 || ascii) {
    const std::string utf16 = Utf16Twin(results, results.size() % 2 == 1);
    if (utf16.empty() && !results.empty()) Finding("the UTF-16 twin of no UTF-8", 0);
    // A twin whose first character is NUL and every second one a control
    // below U+0011 is also UTF-32LE with its mark, and read as that: no twin.
    std::string decoded = utf16;
    TextPreparation twinForm;
    DecodeUtf16File(decoded, twinForm);
    if (twinForm.fromUtf16 == Utf16Order::kNone) return 0;
    const Outcome twin = RunOn(name, utf16);
    if (twin.exitCode != original.exitCode || twin.message != original.message) {
      Finding("the UTF-16 twin ends otherwise", twin.exitCode);
    }
    for (int i = 0; i < 3; ++i) {
      if (twin.reports[i] != original.reports[i]) Finding("the UTF-16 twin writes otherwise", i);
    }
  }
  // A UTF-8 byte-order mark is dropped from any file, so the twin has none.
  const bool utf8Mark = results.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string utf8 = Utf8Twin(utf8Mark ? results.substr(3) : results);
  if (!fromUtf8 && utf8 != results) {
    const Outcome twin = RunOn(name, utf8);
    if (twin.exitCode != original.exitCode || twin.message != original.message) {
      Finding("the UTF-8 twin ends otherwise", twin.exitCode);
    }
    // After a complete run the text reports are the same in UTF-8; the page
    // uses other references, so only its presence is compared.
    if (original.exitCode == 0) {
      for (int i = 0; i < 2; ++i) {
        if (twin.reports[i] != Utf8Twin(original.reports[i])) Finding("the UTF-8 twin writes otherwise", i);
      }
      if (twin.reports[2].empty() != original.reports[2].empty()) Finding("the UTF-8 page", 2);
    }
  }
  return 0;
}
