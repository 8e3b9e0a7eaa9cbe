#include "foundation/recordslots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Keys k filed as records k, eight keys to a hash (so that the owner's test
// tells them apart), over many doublings of the table.
TEST(RecordSlots, FindsEveryRecordAfterTheTableGrows) {
  RecordSlots slots;
  constexpr std::uint32_t kKeys = 5000;
  auto hashOf = [](std::uint32_t key) { return std::uint64_t{key / 8} * 0x9E3779B97F4A7C15ull; };
  for (std::uint32_t k = 0; k < kKeys; ++k) {
    ASSERT_EQ(slots.Find(hashOf(k), [&](std::uint32_t r) { return r == k; }), RecordSlots::kNone);
    slots.Add(hashOf(k), k);
  }
  EXPECT_EQ(slots.Count(), kKeys);
  for (std::uint32_t k = 0; k < kKeys; ++k)
    EXPECT_EQ(slots.Find(hashOf(k), [&](std::uint32_t r) { return r == k; }), k) << k;
  // A hash filed under with no record of the key; one never filed.
  EXPECT_EQ(slots.Find(hashOf(7), [](std::uint32_t r) { return r == kKeys; }), RecordSlots::kNone);
  EXPECT_EQ(slots.Find(hashOf(kKeys + 64), [](std::uint32_t) { return true; }), RecordSlots::kNone);

  slots.Clear();
  EXPECT_EQ(slots.Count(), 0u);
  EXPECT_EQ(slots.Find(hashOf(3), [](std::uint32_t) { return true; }), RecordSlots::kNone);
  slots.Add(hashOf(3), 3);
  EXPECT_EQ(slots.Find(hashOf(3), [](std::uint32_t r) { return r == 3; }), 3u);
}

}  // namespace
