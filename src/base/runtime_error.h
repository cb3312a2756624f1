// The program's one way out of a failed run, and the checked integer
// operations that every phase uses.
#ifndef QUIRALEN_BASE_RUNTIME_ERROR_H_
#define QUIRALEN_BASE_RUNTIME_ERROR_H_

#include <cstdint>
#include <string>

/// Where a runtime error was raised: the unit (first group of the location)
/// and a site inside it (second group), both shown in upper-case hex.
struct Site {
  uint16_t unit;
  uint16_t point;
  friend constexpr bool operator==(const Site&, const Site&) = default;
};

/// Unit numbers of the location. Each unit numbers its own sites.
namespace unit {
constexpr uint16_t kRunSequence = 0x0101;
constexpr uint16_t kConsole = 0x0102;
constexpr uint16_t kTables = 0x0201;
constexpr uint16_t kNameTable = 0x0202;
constexpr uint16_t kReader = 0x0203;
constexpr uint16_t kReferenceValues = 0x0301;
constexpr uint16_t kStrengths = 0x0302;
constexpr uint16_t kLevels = 0x0303;
constexpr uint16_t kFinalRating = 0x0304;
constexpr uint16_t kFieldFormat = 0x0401;
constexpr uint16_t kTextFile = 0x0402;
constexpr uint16_t kGameEvaluation = 0x0403;
constexpr uint16_t kRankingList = 0x0404;
constexpr uint16_t kHtmlRankingList = 0x0405;
constexpr uint16_t kDecimalForm = 0x0406;
constexpr uint16_t kFileIo = 0x0501;
}  // namespace unit

/// Ends the run: thrown by the failing operation, caught once, in
/// RunProgram.
struct RuntimeError {
  int number;
  Site site;
};

/// Ends the run after a user break ("^C" has already been shown).
struct UserBreak {};

/// Throws RuntimeError{number, site}.
[[noreturn]] void RaiseRuntimeError(int number, Site site);

/// The room for RuntimeErrorMessage made in place.
using RuntimeErrorText = char[64];
/// "Runtime error NNN at UUUU:PPPP." followed by CR LF, made in `out`
/// without the heap, for a run whose memory ran out.
void FormatRuntimeErrorMessage(RuntimeErrorText& out, int number, Site site);
/// The same message as a string.
std::string RuntimeErrorMessage(int number, Site site);

/// Raises 201 unless low <= index <= high.
inline void CheckIndex(long index, long low, long high, Site site) {
  if (index < low || index > high) RaiseRuntimeError(201, site);
}

/// 16-bit signed add, subtract, multiply; 215 when the result leaves the range.
/// Add and subtract are inline: the iteration makes them once per result.
inline int16_t CheckedAdd16(int16_t a, int16_t b, Site site) {
  const int sum = a + b;
  if (sum < INT16_MIN || sum > INT16_MAX) [[unlikely]] RaiseRuntimeError(215, site);
  return static_cast<int16_t>(sum);
}
inline int16_t CheckedSubtract16(int16_t a, int16_t b, Site site) {
  const int difference = a - b;
  if (difference < INT16_MIN || difference > INT16_MAX) [[unlikely]] {
    RaiseRuntimeError(215, site);
  }
  return static_cast<int16_t>(difference);
}
int16_t CheckedMultiply16(int16_t a, int16_t b, Site site);

/// 32-bit signed add, subtract, multiply; 215 when the result leaves the range.
int32_t CheckedAdd32(int32_t a, int32_t b, Site site);
int32_t CheckedSubtract32(int32_t a, int32_t b, Site site);
int32_t CheckedMultiply32(int32_t a, int32_t b, Site site);

#endif  // QUIRALEN_BASE_RUNTIME_ERROR_H_
