// The places of the reader's trace: 32 bits while every place fits, 64
// from the first that does not, every place and entry as pushed.
#include "data/reader_trace.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(HeldPlaces, KeepEveryPlaceAcrossTheFourGibibyteBound) {
  const std::vector<std::size_t> kPlaces = {0, 7, 4096, UINT32_MAX, std::size_t{UINT32_MAX} + 1,
                                            std::size_t{1} << 40};
  for (std::size_t wideFrom : {std::size_t{3}, std::size_t{4}, kPlaces.size()}) {
    SCOPED_TRACE(wideFrom);
    HeldPlaces places;
    EXPECT_TRUE(places.empty());
    for (std::size_t i = 0; i < wideFrom; ++i) places.push_back(kPlaces[i]);
    ASSERT_EQ(wideFrom, places.size());
    EXPECT_EQ(kPlaces[wideFrom - 1], places.back());
    for (std::size_t i = 0; i < wideFrom; ++i) {
      EXPECT_EQ(kPlaces[i], places[i]);
      EXPECT_EQ(i, places.EntryOf(kPlaces[i]));
    }
    // Places between and beyond those held are no entry.
    EXPECT_EQ(places.size(), places.EntryOf(8));
    EXPECT_EQ(places.size(), places.EntryOf(std::size_t{1} << 41));
  }
}

}  // namespace
