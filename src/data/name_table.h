// Every distinct player name of the tournament, numbered from 1 in the order
// of registration; the tournament gives each new number its player record.
#ifndef QUIRALEN_DATA_NAME_TABLE_H_
#define QUIRALEN_DATA_NAME_TABLE_H_

#include <cstdint>
#include <string_view>

#include "base/held_text.h"
#include "base/runtime_error.h"

/// The characters that all names together may hold.
constexpr int kNamePoolSize = 60000;
/// The bytes of a full pool of UTF-8 names: four per character.
constexpr int kNamePoolBytes = 4 * kNamePoolSize;

/// Names stored back to back in one pool, with an index of start and length,
/// and a hash index for the lookup.
class NameTable {
 public:
  /// Registers a new name as number Count() + 1; nothing when it is known.
  /// Returns the name's number, what FindName gives afterwards. 201 beyond
  /// 5000 names or 60000 pool characters. Names are held texts, cut to 50
  /// characters; a character of a UTF-8 text is one to four bytes,
  /// compared and counted as one.
  int16_t AddName(std::string_view name);
  /// The number of the name, 0 when it is not registered.
  int16_t FindName(std::string_view name) const;
  /// The name of a number, as stored: at most 50 characters; 201 outside
  /// 1..5000.
  std::string_view GetName(int number) const;
  /// True when the name equals the stored name of that number; 201 outside
  /// 1..5000.
  bool NameEquals(std::string_view name, int number) const;
  /// The names registered.
  int16_t Count() const { return count_; }
  /// What the bytes of the names are; kAsRead unless set before the first
  /// name.
  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }
  /// The characters in the pool.
  int poolFill() const { return poolFill_; }

 private:
  struct IndexEntry {
    uint32_t start;   // the byte of the name's first character
    uint16_t length;  // in bytes
  };
  // A name's number and the upper bits of its hash: most slots that hold
  // another name are passed over without comparing the names.
  struct HashSlot {
    int16_t number;  // 0 for empty
    uint16_t tag;
  };
  static constexpr int kHashSlots = 8192;  // a power of two above 5000

  /// Stores the name, already cut, as entry Count(); 201 when the index or
  /// the pool has no room.
  void StoreName(std::string_view name);
  /// NameEquals for a name already cut and a number in use.
  bool StoredEquals(std::string_view name, int number) const;
  static uint32_t Hash(std::string_view name);
  /// The slot that holds the name, or the empty slot where it would go.
  uint32_t SlotOf(std::string_view name, uint32_t hash) const;

  char namePool_[kNamePoolBytes + 1];
  TextEncoding encoding_ = TextEncoding::kAsRead;
  int16_t count_ = 0;
  int poolFill_ = 0;        // characters
  int poolBytesUsed_ = 0;   // bytes
  IndexEntry nameIndex_[5000 + 1] = {};
  HashSlot hashSlots_[kHashSlots] = {};
};

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace name_table_site {
inline constexpr Site kAtIndex{unit::kNameTable, 0x0002};
}  // namespace name_table_site

#endif  // QUIRALEN_DATA_NAME_TABLE_H_
