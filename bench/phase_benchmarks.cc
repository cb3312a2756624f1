// Benchmarks of the phases that matter on the largest legal tournament, and
// the floor the iteration is held against: a plain loop doing the same
// long double operations in the same order over flat arrays.
//
//   phase_benchmarks --benchmark_filter=PassAndStep
//
// Every run is in-process: the results file and the reports live in an
// in-memory file system, the base name comes from a scripted keyboard, and
// the console draws nothing unless a benchmark asks for a display (then it
// only counts the bytes it would send).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/field_format.h"
#include "base/file_io.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "base/utf8.h"
#include "console/banner.h"
#include "console/base_name_prompt.h"
#include "console/console.h"
#include "data/held_text_preparation.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "data/tournament.h"
#include "explain/names_alike.h"
#include "explain/results_warnings.h"
#include "flat_floor.h"
#include "rating/final_rating.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "report/game_evaluation_report.h"
#include "report/html_ranking_list.h"
#include "report/ranking_list_report.h"
#include "results_generator.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/tournament_builder.h"
#include "support/temp_dir.h"
#include "support/utf16_twin.h"

// Every allocation of the process is counted, so that the benchmarks can
// show which phases allocate per line or per field.
namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the
// matching release; the compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

// --- A console for one run, in place while it lives --------------------------
class RunConsole {
 public:
  RunConsole(const std::string& baseName, bool display)
      : terminal_(FakeTerminal::Typing(baseName + "\r", display)), console_(terminal_) {
    SetConsole(&console_);
  }
  ~RunConsole() { SetConsole(nullptr); }
  std::size_t sent() const { return terminal_.sentBytes(); }

 private:
  FakeTerminal terminal_;
  Console console_;
};

// --- The three tournaments -------------------------------------------------

// The maximal file as generated (names in code page 437), its ASCII twin
// (each umlaut spelt as a sign), the same season in UTF-8 as a German club
// writes it (the umlauts in UTF-8), and in UTF-8 with every name and title in
// one of five scripts (Latin with marks, Greek, Cyrillic, Chinese, German),
// character for character as the twin; and that UTF-8 season saved as
// UTF-16 with its byte-order mark, as Windows Notepad saves "Unicode".
enum class Spelling { kAsGenerated, kAscii, kUtf8Umlauts, kUtf8, kUtf16 };

struct Tournament {
  const char* preset;
  const char* baseName;
  Spelling spelling = Spelling::kAsGenerated;
};
const Tournament kTournaments[] = {{"small", "SMALL"},
                                   {"medium", "MEDIUM"},
                                   {"maximal", "MAX"},
                                   {"maximal", "MAXASCII", Spelling::kAscii},
                                   {"maximal", "MAXUMLAUT", Spelling::kUtf8Umlauts},
                                   {"maximal", "MAXUTF8", Spelling::kUtf8},
                                   {"maximal", "MAXUTF16", Spelling::kUtf16}};

// The letters of the scripts, a to z (capitals are the same letters in
// their capital form where the script has them).
const char* const kScripts[][26] = {
    // Polish, Czech, Turkish: Latin letters with their marks
    {"\u0105", "b", "\u010D", "d", "\u0119", "f", "\u011F", "h", "\u0131", "j", "k", "\u0142", "m",
     "\u0144", "\u00F3", "p", "q", "\u0159", "\u0161", "t", "\u016F", "v", "w", "x", "\u00FD", "\u017E"},
    // Greek
    {"\u03B1", "\u03B2", "\u03C8", "\u03B4", "\u03B5", "\u03C6", "\u03B3", "\u03B7", "\u03B9", "\u03BE",
     "\u03BA", "\u03BB", "\u03BC", "\u03BD", "\u03BF", "\u03C0", "\u03C2", "\u03C1", "\u03C3", "\u03C4",
     "\u03B8", "\u03C9", "\u03C7", "\u03C5", "\u03B6", "\u03AC"},
    // Cyrillic
    {"\u0430", "\u0431", "\u0446", "\u0434", "\u0435", "\u0444", "\u0433", "\u0445", "\u0438", "\u0439",
     "\u043A", "\u043B", "\u043C", "\u043D", "\u043E", "\u043F", "\u044F", "\u0440", "\u0441", "\u0442",
     "\u0443", "\u0432", "\u0448", "\u0436", "\u044B", "\u0437"},
    // Chinese
    {"\u738B", "\u674E", "\u5F20", "\u5218", "\u9648", "\u6768", "\u9EC4", "\u8D75", "\u5434", "\u5468",
     "\u5F90", "\u5B59", "\u9A6C", "\u6731", "\u80E1", "\u90ED", "\u4F55", "\u9AD8", "\u6797", "\u7F57",
     "\u90D1", "\u6881", "\u8C22", "\u5B8B", "\u5510", "\u8BB8"},
    // German: the letters as they are
    {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
     "u", "v", "w", "x", "y", "z"},
};

// A code page 437 umlaut as its ASCII letter and as its UTF-8 character.
struct Umlaut {
  char byte;
  char ascii;
  const char* utf8;
};
// (The ASCII stands for the umlaut by a sign that no generated name holds,
// so that the twin keeps every name apart as the original does.)
const Umlaut kUmlauts[] = {{'\x81', '#', "\u00FC"}, {'\x84', '%', "\u00E4"},
                           {'\x94', '&', "\u00F6"}, {'\xE1', '~', "\u00DF"}};

// A name or title in one spelling; the script of a UTF-8 text follows from
// the text, so that a name is spelt the same way wherever it stands.
std::string Respelled(std::string_view text, Spelling spelling) {
  const std::size_t script = std::hash<std::string_view>()(text) % std::size(kScripts);
  std::string out;
  for (char c : text) {
    const Umlaut* umlaut = nullptr;
    for (const Umlaut& u : kUmlauts) {
      if (u.byte == c) umlaut = &u;
    }
    if (umlaut != nullptr) {
      out += spelling == Spelling::kAscii ? std::string(1, umlaut->ascii) : umlaut->utf8;
    } else if (spelling == Spelling::kUtf8 && c >= 'a' && c <= 'z') {
      out += kScripts[script][c - 'a'];
    } else if (spelling == Spelling::kUtf8 && c >= 'A' && c <= 'Z' && script == 4) {
      out += c;
    } else if (spelling == Spelling::kUtf8 && c >= 'A' && c <= 'Z') {
      // A capital: the script's letter of the same place, capitalised where
      // the script knows capitals (Greek and Cyrillic lie 32 below).
      std::string letter = kScripts[script][c - 'A'];
      if (script == 1 || script == 2) {
        letter = kScripts[script][c - 'A'];
        const unsigned char second = static_cast<unsigned char>(letter[1]);
        if (script == 2 && letter[0] == '\xD0' && second >= 0xB0) {
          letter[1] = static_cast<char>(second - 0x20);
        } else if (script == 2 && letter[0] == '\xD1') {
          letter[0] = '\xD0';
          letter[1] = static_cast<char>(second + 0x20);
        }
      }
      out += letter;
    } else {
      out += c;
    }
  }
  return out;
}


// The file with every name and title respelt: after the filler of a data
// line, a title is respelt whole, a result line after its points.
std::string Respelled(const std::string& file, Spelling spelling) {
  if (spelling == Spelling::kAsGenerated) return file;
  if (spelling == Spelling::kUtf16) return Utf16Twin(Respelled(file, Spelling::kUtf8), false);
  std::string out;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) end = file.size();
    std::string_view line(file.data() + at, end - at);
    if (line.empty() || line[0] == '*') {
      out += line;
    } else {
      std::size_t text = 1;
      while (text < line.size() && ((line[text] >= '0' && line[text] <= '9') || line[text] == '-')) {
        ++text;
      }
      out += line.substr(0, text);
      out += Respelled(line.substr(text), spelling);
    }
    out += "\r\n";
    at = end + 2;
  }
  return out;
}

FakeFileSystem& Files() {
  static FakeFileSystem* files = [] {
    auto* fs = new FakeFileSystem;
    for (const Tournament& t : kTournaments) {
      fs->Put(JoinFileName(t.baseName, ".DAT"),
              Respelled(GenerateResults(*PresetShape(t.preset), 1), t.spelling));
    }
    SetFileSystem(fs);
    return fs;
  }();
  return *files;
}

int ResultsOf(int tournament) { return PresetShape(kTournaments[tournament].preset)->results; }

// The tournament that the phases below work on, its base name, and the
// report file; Fresh() makes a new one, as a run does.
std::unique_ptr<::Tournament> current;
::Tournament& T() { return *current; }
std::string baseName;
TextFile report;
IterationState iteration;

void Fresh() {
  Files();
  current = NewTournament();
  report.Abandon();
  iteration = IterationState{};
}

// The prompt and the input phase.
void ReadTyped() {
  baseName = AskBaseName();
  ReadResultsFile(TheFileSystem(), baseName, T());
}

// A new tournament and the input phase.
void Read(int tournament) {
  Fresh();
  RunConsole console(kTournaments[tournament].baseName, false);
  ReadTyped();
}

// Everything before the iteration, which makes the first strength pass.
void ReadAndPrepareIteration(int tournament) {
  Read(tournament);
  ComputeReferenceValues(T());
  ComputeRelativeResults(T());
}

// Everything up to the first strength pass.
void ReadAndPrepare(int tournament) {
  ReadAndPrepareIteration(tournament);
  ComputeStrengthPass(T());
}

// The tables of a finished iteration, as the reports meet them.
void ReadAndIterate(int tournament) {
  ReadAndPrepareIteration(tournament);
  RunIteration(T(), iteration);
}

// --- Phases ---------------------------------------------------------------

void BM_ReadResultsFile(benchmark::State& state) {
  const int tournament = static_cast<int>(state.range(0));
  long during = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    RunConsole console(kTournaments[tournament].baseName, false);
    const long before = allocations;
    state.ResumeTiming();
    ReadTyped();
    during += allocations - before;
  }
  state.counters["allocations_per_game"] =
      static_cast<double>(during) / static_cast<double>(state.iterations()) / T().gameCount;
  state.counters["players"] = T().playerCount;
  state.counters["results"] = ResultsOf(tournament);
  state.SetItemsProcessed(state.iterations() * ResultsOf(tournament));
}
// Arg 3 to 6: the maximal season spelt in ASCII, in UTF-8 with umlauts, in
// UTF-8 with five scripts, and that UTF-8 season saved as UTF-16.
BENCHMARK(BM_ReadResultsFile)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

// The preparation of the held text alone (the UTF-8 test, the NFC check),
// on a copy of the file's bytes made outside the timing.
void BM_PrepareHeldText(benchmark::State& state) {
  const int tournament = static_cast<int>(state.range(0));
  const std::string file =
      Files().Contents(JoinFileName(kTournaments[tournament].baseName, ".DAT"));
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = file;
    state.ResumeTiming();
    benchmark::DoNotOptimize(PrepareHeldText(bytes));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_PrepareHeldText)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// The decoding of the UTF-16 season into its UTF-8 text alone, on a copy of
// the file's bytes made outside the timing.
void BM_DecodeUtf16File(benchmark::State& state) {
  const std::string file = Files().Contents(JoinFileName(kTournaments[6].baseName, ".DAT"));
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = file;
    state.ResumeTiming();
    TextPreparation form;
    DecodeUtf16File(bytes, form);
    benchmark::DoNotOptimize(form);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeUtf16File)->Unit(benchmark::kMicrosecond);

// The preparation's worst case against an ASCII file of the same size: one
// name whose marks stand in reverse order of class, half of them of class
// 230 and then half of class 220 (range(1) bytes in all), so that every
// mark of the second half must move before every mark of the first. The
// ASCII file is only looked at; the marks are ordered in linear time.
std::string WorstCaseMarks(std::size_t size) {
  const std::string head = " Partie\r\n 2\r\n 1 a";
  const std::string tail = "\r\n 0 B\r\n";
  const std::size_t marks = (size - head.size() - tail.size()) / 2;
  std::string file = head;
  for (std::size_t i = 0; i < marks; ++i) file += i < marks / 2 ? "\xCC\x81" : "\xCC\xA3";
  file += tail;
  return file;
}

void BM_PrepareMarksAgainstAscii(benchmark::State& state) {
  const bool marks = state.range(0) == 1;
  const std::string worst = WorstCaseMarks(static_cast<std::size_t>(state.range(1)));
  const std::string file = marks ? worst : std::string(worst.size(), 'a');
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = file;
    state.ResumeTiming();
    benchmark::DoNotOptimize(PrepareHeldText(bytes));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_PrepareMarksAgainstAscii)
    ->ArgNames({"marks", "bytes"})
    ->ArgsProduct({{0, 1}, {240 << 10, 600 << 10, 16 << 20, 64 << 20}})
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceAndRelativeResults(benchmark::State& state) {
  Read(2);
  for (auto _ : state) {
    ComputeReferenceValues(T());
    ComputeRelativeResults(T());
  }
}
BENCHMARK(BM_ReferenceAndRelativeResults)->Unit(benchmark::kMicrosecond);

// A few cycles first, so that the levels are those of a running iteration.
void ReadAndWarm(int tournament) {
  ReadAndPrepare(tournament);
  for (int cycle = 0; cycle < 3; ++cycle) {
    ComputeLevelStep(T());
    ComputeStrengthPass(T());
  }
}

void BM_StrengthPass(benchmark::State& state) {
  ReadAndWarm(2);
  for (auto _ : state) ComputeStrengthPass(T());
  state.SetItemsProcessed(state.iterations() * ResultsOf(2));
}
BENCHMARK(BM_StrengthPass)->Unit(benchmark::kMicrosecond);

void BM_LevelStep(benchmark::State& state) {
  ReadAndWarm(2);
  for (auto _ : state) ComputeLevelStep(T());
  state.SetItemsProcessed(state.iterations() * ResultsOf(2));
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

void BM_PassAndStep(benchmark::State& state) {
  ReadAndWarm(2);
  for (auto _ : state) {
    ComputeLevelStep(T());
    ComputeStrengthPass(T());
  }
  state.SetItemsProcessed(state.iterations() * ResultsOf(2));
}
BENCHMARK(BM_PassAndStep)->Unit(benchmark::kMicrosecond);

// One cycle as the iteration makes it: test and message 8, pass number,
// level step, strength pass.
void BM_IterationCycle(benchmark::State& state) {
  ReadAndWarm(2);
  RunConsole console("MAX", state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FixedPointReached(T(), iteration.deviation));
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(7, 0));
    ComputeLevelStep(T());
    ComputeStrengthPass(T());
  }
  state.counters["sent_per_cycle"] =
      benchmark::Counter(static_cast<double>(console.sent()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IterationCycle)->ArgName("display")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- The floor: the same operations over flat arrays -----------------------

// The floor does its arithmetic plainly; the checked variant adds the fault
// checks the program must make, to tell their cost from the layout's.
constexpr Site kAtFlat{0xBE4C, 0x0002};
using PlainOps = FloorPlainOps;
struct CheckedOps {
  static long double Add(long double a, long double b) { return ::Add(a, b, kAtFlat); }
  static long double Subtract(long double a, long double b) {
    return ::Subtract(a, b, kAtFlat);
  }
  static long double Multiply(long double a, long double b) {
    return ::Multiply(a, b, kAtFlat);
  }
  static long double Divide(long double a, long double b) { return ::Divide(a, b, kAtFlat); }
  static int16_t Add16(int16_t a, int16_t b) { return CheckedAdd16(a, b, kAtFlat); }
};

// The tables copied into the floor's arrays.
FlatTournament FlatFromTables() {
  FlatTournament f;
  for (int g = 1; g <= T().gameCount; ++g) {
    const GameRecord& game = T().GameAt(g);
    f.gameStart.push_back(static_cast<int>(f.player.size()));
    f.gameSize.push_back(game.resultCount);
    f.referenceValue.push_back(game.referenceValue);
    f.gameLevel.push_back(game.gameLevel);
    f.relativeGameValue.push_back(0);
    for (int i = 1; i <= game.resultCount; ++i) {
      const ResultRecord& result = ResultAt(game, i);
      f.player.push_back(result.playerId - 1);
      f.points.push_back(result.points);
      f.localValue.push_back(result.localValue);
      f.subjectiveLevel.push_back(result.subjectiveLevel);
    }
  }
  for (int p = 1; p <= T().playerCount; ++p) {
    const PlayerRecord& record = T().PlayerAt(p);
    f.gamesPlayed.push_back(record.gamesPlayed);
    f.absolute.push_back(record.absolute);
    f.previousStrength.push_back(record.previousStrength);
    f.strength.push_back(record.strength);
  }
  return f;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The floor is only a floor when it computes what the program computes:
// after a few cycles from the same state every strength and subjective
// level must agree to the last bit.
std::string BaselineMismatch() {
  ReadAndWarm(2);
  FlatTournament flat = FlatFromTables();
  for (int cycle = 0; cycle < 4; ++cycle) {
    ComputeLevelStep(T());
    ComputeStrengthPass(T());
    flat.LevelStep<PlainOps>();
    flat.StrengthPass<PlainOps>();
  }
  for (int p = 1; p <= T().playerCount; ++p) {
    if (!SameBits(flat.strength[static_cast<std::size_t>(p - 1)], T().PlayerAt(p).strength)) {
      return "strength of player " + std::to_string(p) + " differs";
    }
  }
  std::size_t r = 0;
  for (int g = 1; g <= T().gameCount; ++g) {
    const GameRecord& game = T().GameAt(g);
    if (!SameBits(flat.gameLevel[static_cast<std::size_t>(g - 1)], game.gameLevel) ||
        !SameBits(flat.relativeGameValue[static_cast<std::size_t>(g - 1)], game.relativeGameValue)) {
      return "levels of game " + std::to_string(g) + " differ";
    }
    for (int i = 1; i <= game.resultCount; ++i, ++r) {
      if (!SameBits(flat.subjectiveLevel[r], ResultAt(game, i).subjectiveLevel)) {
        return "subjective level in game " + std::to_string(g) + " differs";
      }
    }
  }
  return "";
}

template <typename Ops>
void BM_BaselinePassAndStep(benchmark::State& state) {
  std::string mismatch = BaselineMismatch();
  if (!mismatch.empty()) {
    state.SkipWithError(("the baseline computes something else: " + mismatch).c_str());
    return;
  }
  ReadAndWarm(2);
  FlatTournament flat = FlatFromTables();
  for (auto _ : state) {
    flat.LevelStep<Ops>();
    flat.StrengthPass<Ops>();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(flat.strength.data());
  state.SetItemsProcessed(state.iterations() * ResultsOf(2));
}
BENCHMARK(BM_BaselinePassAndStep<PlainOps>)
    ->Name("BM_BaselinePassAndStep")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselinePassAndStep<CheckedOps>)
    ->Name("BM_BaselineCheckedPassAndStep")
    ->Unit(benchmark::kMicrosecond);

// --- The whole iteration on three sizes ------------------------------------

// Reports the cost per result and cycle, which stays flat when the cost
// grows linearly with results times cycles.
void BM_Iteration(benchmark::State& state) {
  const int tournament = static_cast<int>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReadAndPrepareIteration(tournament);
    RunConsole console(kTournaments[tournament].baseName, false);
    const long before = allocations;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    RunIteration(T(), iteration);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocations_per_cycle"] =
        static_cast<double>(allocations - before) / std::max<int>(1, iteration.passNumber);
  }
  const double resultCycles = static_cast<double>(ResultsOf(tournament)) * iteration.passNumber;
  state.counters["cycles"] = iteration.passNumber;
  state.counters["results"] = ResultsOf(tournament);
  state.counters["ns_per_result_cycle"] =
      1e9 * seconds / static_cast<double>(state.iterations()) / resultCycles;
}
BENCHMARK(BM_Iteration)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// --- Formatting and the reports --------------------------------------------

void BM_FormatReal(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int decimals = static_cast<int>(state.range(1));
  std::vector<Real> values;
  Real value = 0x1.8p-7L;
  for (int i = 0; i < 64; ++i) {
    values.push_back(i % 3 == 0 ? -value : value);
    value = value * 1.37L + 0.011L;
  }
  std::size_t k = 0;
  const long before = allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatReal(values[k], static_cast<int16_t>(width),
                                        static_cast<int16_t>(decimals)));
    k = (k + 1) & 63;
  }
  state.counters["allocations_per_call"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FormatReal)->Args({13, 8})->Args({11, 5})->Args({8, 1})->Args({6, 4});

void BM_GameEvaluationReport(benchmark::State& state) {
  ReadAndIterate(2);
  RunConsole console("MAX", false);
  const long before = allocations;
  for (auto _ : state) WriteGameEvaluationReport(T(), baseName, report);
  state.counters["bytes"] = static_cast<double>(Files().Size("MAX.PAR"));
  state.counters["allocations_per_result"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations()) /
      ResultsOf(2);
}
BENCHMARK(BM_GameEvaluationReport)->Unit(benchmark::kMillisecond);

// --- The warnings of a complete run ------------------------------------------

// All the warnings that a complete read gets (WarnAboutReadResults), on the
// maximal season as generated (code page 437), in UTF-8 with umlauts and in
// UTF-8 with five scripts; the diagnostics emptied outside the timing.
void BM_ResultsWarnings(benchmark::State& state) {
  const int tournament = static_cast<int>(state.range(0));
  Read(tournament);
  std::size_t said = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TheDiagnostics().Reset();
    state.ResumeTiming();
    WarnAboutReadResults(ResultsFile(T(), baseName, TheDiagnostics()));
    said = TheDiagnostics().Render().size();
  }
  state.counters["players"] = T().playerCount;
  state.counters["stderr_bytes"] = static_cast<double>(said);
}
BENCHMARK(BM_ResultsWarnings)->Arg(2)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// The part of them that looks at names alike in spelling and at invisible
// characters (names_alike.h), on the same seasons.
void BM_NamesAlikeWarnings(benchmark::State& state) {
  Read(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    TheDiagnostics().Reset();
    state.ResumeTiming();
    const ResultsFile file(T(), baseName, TheDiagnostics());
    const std::vector<std::string> names = NamesInUtf8(file);
    WarnAboutInvisibleCharacters(file, names);
    WarnAboutSpellingsAlike(file, names);
  }
}
BENCHMARK(BM_NamesAlikeWarnings)->Arg(2)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// The names-alike check alone (FindSpellingsAlike) on n names: the 5000
// names of the maximal season in UTF-8 with five scripts, and beyond the
// name table's 5000 the same names with a number of their own, so that the
// time per name shows whether it grows with the number of names.
void BM_SpellingsAlike(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  Read(5);
  std::vector<std::string> names;
  std::vector<int> games;
  for (std::size_t i = 0; i < count; ++i) {
    const int n = static_cast<int>(i % static_cast<std::size_t>(T().playerCount)) + 1;
    std::string name(T().names.GetName(n));
    if (i >= static_cast<std::size_t>(T().playerCount)) name += " " + std::to_string(i);
    names.push_back(name);
    games.push_back(static_cast<int>(i % 13) + 1);
  }
  std::size_t found = 0;
  for (auto _ : state) found = FindSpellingsAlike(names, games).size();
  state.counters["pairs"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_SpellingsAlike)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_FinalRatingsAndSort(benchmark::State& state) {
  ReadAndIterate(2);
  RunConsole console("MAX", false);
  WriteGameEvaluationReport(T(), baseName, report);
  for (auto _ : state) {
    ComputeFinalRatings(T());
    SortRankingList(T());
  }
}
BENCHMARK(BM_FinalRatingsAndSort)->Unit(benchmark::kMillisecond);

void BM_RankingLists(benchmark::State& state) {
  ReadAndIterate(2);
  RunConsole console("MAX", false);
  WriteGameEvaluationReport(T(), baseName, report);
  ComputeFinalRatings(T());
  SortRankingList(T());
  const bool html = state.range(0) != 0;
  const long before = allocations;
  for (auto _ : state) {
    if (html) {
      WriteHtmlRankingList(T(), baseName, report);
    } else {
      WriteRankingList(T(), baseName, report);
    }
  }
  state.counters["bytes"] = static_cast<double>(Files().Size(html ? "MAX.HTM" : "MAX.LST"));
  state.counters["allocations_per_player"] = static_cast<double>(allocations - before) /
                                             static_cast<double>(state.iterations()) / T().playerCount;
}
BENCHMARK(BM_RankingLists)->ArgName("html")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The three reports with the rating and sort between them, as the run
// writes them: into memory, or through the operating system's files into a
// temporary directory, which shows what the file system calls cost.
void BM_AllReports(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  ReadAndIterate(2);
  RunConsole console("MAX", false);
  std::optional<TempDir> directory;
  if (onDisk) {
    try {
      directory.emplace();
    } catch (const std::runtime_error&) {
      state.SkipWithError("no temporary directory");
      return;
    }
    baseName = directory->File("MAX");
    SetFileSystem(nullptr);
  }
  for (auto _ : state) {
    WriteGameEvaluationReport(T(), baseName, report);
    ComputeFinalRatings(T());
    SortRankingList(T());
    WriteRankingList(T(), baseName, report);
    WriteHtmlRankingList(T(), baseName, report);
  }
  if (onDisk) SetFileSystem(&Files());
}
BENCHMARK(BM_AllReports)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- A whole run ------------------------------------------------------------

// The main sequence as the program runs it, with or without a display;
// counts the bytes the terminal would receive.
void BM_WholeRun(benchmark::State& state) {
  const int tournament = static_cast<int>(state.range(0));
  const bool display = state.range(1) != 0;
  std::size_t sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    RunConsole console(kTournaments[tournament].baseName, display);
    Evaluation run;
    state.ResumeTiming();
    RunMainSequence(run);
    sent = console.sent();
    state.PauseTiming();
    iteration = run.iteration;
    state.ResumeTiming();
  }
  state.counters["cycles"] = iteration.passNumber;
  state.counters["sent_bytes"] = static_cast<double>(sent);
}
BENCHMARK(BM_WholeRun)
    ->ArgNames({"size", "display"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// The same sequence cut into its parts, timed one by one: what the run
// spends outside the iteration, as a share of the iteration.
void BM_WholeRunParts(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int tournament = static_cast<int>(state.range(0));
  double read = 0, prepare = 0, iterating = 0, reports = 0;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    RunConsole console(kTournaments[tournament].baseName, state.range(1) != 0);
    state.ResumeTiming();
    // The order of RunMainSequence.
    Clock::time_point t0 = Clock::now();
    ShowBanner();
    ReadTyped();
    Clock::time_point t1 = Clock::now();
    ComputeReferenceValues(T());
    ComputeRelativeResults(T());
    Clock::time_point t2 = Clock::now();
    RunIteration(T(), iteration);
    Clock::time_point t3 = Clock::now();
    WriteGameEvaluationReport(T(), baseName, report);
    ComputeFinalRatings(T());
    SortRankingList(T());
    WriteRankingList(T(), baseName, report);
    WriteHtmlRankingList(T(), baseName, report);
    Clock::time_point t4 = Clock::now();
    read += seconds(t0, t1);
    prepare += seconds(t1, t2);
    iterating += seconds(t2, t3);
    reports += seconds(t3, t4);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1e3 * read / n;
  state.counters["prepare_ms"] = 1e3 * prepare / n;
  state.counters["iteration_ms"] = 1e3 * iterating / n;
  state.counters["reports_ms"] = 1e3 * reports / n;
  state.counters["outside_pct"] = 100 * (read + prepare + reports) / iterating;
}
BENCHMARK(BM_WholeRunParts)
    ->ArgNames({"size", "display"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
