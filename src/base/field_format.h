// The field rules that every number, character and text of the program's
// output follows, on the console and in the reports alike.
#ifndef QUIRALEN_BASE_FIELD_FORMAT_H_
#define QUIRALEN_BASE_FIELD_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/real.h"

/// The text of one field, held in place up to 64 characters and only
/// beyond that on the heap: every field the program writes fits in place.
class FieldText {
 public:
  /// The longest text held in place.
  static constexpr std::size_t kInPlace = 64;

  std::string_view view() const {
    return {length_ <= kInPlace ? inPlace_ : onHeap_.data(), length_};
  }
  operator std::string_view() const { return view(); }
  /// Room for `length` characters, to be filled by the caller; kInPlace
  /// characters when the text is held in place.
  char* Resize(std::size_t length) {
    length_ = length;
    if (length <= kInPlace) return inPlace_;
    onHeap_.resize(length);
    return onHeap_.data();
  }

 private:
  char inPlace_[kInPlace];
  std::size_t length_ = 0;
  std::string onHeap_;
};

/// A real in a fixed-point field of `width` with `decimals` decimals, from its
/// 18-digit decimal form rounded half up; the exponent form from 10^36 on.
FieldText RealField(const Real& value, int16_t width, int16_t decimals);

/// An integer right-aligned in at least `width` columns.
FieldText IntegerField(int32_t value, int16_t width);

/// Writes the real field at `out`, which has room for kInPlace
/// characters, and gives its length, when it is at most kInPlace long; for
/// a longer field gives 0 (what it wrote then is of no use).
std::size_t PutRealField(char* out, const Real& value, int16_t width, int16_t decimals);

/// The same for an integer field.
std::size_t PutIntegerField(char* out, int32_t value, int16_t width);

/// RealField as a string.
std::string FormatReal(Real value, int16_t width, int16_t decimals);

/// IntegerField as a string.
std::string FormatInteger(int32_t value, int16_t width);

/// Number of full stops after a name `width` columns wide in the text
/// reports: 32 - width up to 31 columns, none from 32 on.
int NameDots(std::size_t width);

#endif  // QUIRALEN_BASE_FIELD_FORMAT_H_
