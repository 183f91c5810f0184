#include "foundation/save/OrderedMap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cargame {
namespace {

// A key that counts how often keys are compared: the work a map does, measured without a clock.
struct CountedKey {
    int value = 0;
    static inline size_t comparisons = 0;
    friend bool operator==(const CountedKey& a, const CountedKey& b) {
        ++comparisons;
        return a.value == b.value;
    }
};

}  // namespace
}  // namespace cargame

template <>
struct std::hash<cargame::CountedKey> {
    size_t operator()(const cargame::CountedKey& k) const noexcept { return std::hash<int>{}(k.value); }
};

namespace cargame {
namespace {

TEST(OrderedMapTest, FillingAndReadingBackAreLinearInTheSize) {
    constexpr int kEntries = 20000;
    OrderedMap<CountedKey, int> map;
    CountedKey::comparisons = 0;
    for (int i = 0; i < kEntries; ++i) map.Set({i}, i);
    for (int i = 0; i < kEntries; ++i) map.Set({i}, -i);  // each replaced in place
    long long sum = 0;
    for (int i = 0; i < kEntries; ++i) sum += *map.Find({i});
    // A search of the entries from the front compares about kEntries² / 2 times.
    EXPECT_LT(CountedKey::comparisons, size_t{10} * kEntries);
    EXPECT_EQ(map.Size(), static_cast<size_t>(kEntries));
    EXPECT_EQ(sum, -static_cast<long long>(kEntries) * (kEntries - 1) / 2);
}

TEST(OrderedMapTest, KeepsTheOrderOfFirstInsertion) {
    OrderedMap<int, std::string> map;
    map.Set(5, "a");
    map.Set(1, "b");
    map.GetOrAdd(9) = "c";
    map.Set(5, "d");
    std::vector<std::pair<int, std::string>> seen(map.begin(), map.end());
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{5, "d"}, {1, "b"}, {9, "c"}}));
    OrderedMap<int, std::string> copy = map;
    EXPECT_EQ(copy, map);
    EXPECT_EQ(*copy.Find(9), "c");
    map.Clear();
    EXPECT_FALSE(map.Contains(5));
    EXPECT_TRUE(copy.Contains(5));
}

}  // namespace
}  // namespace cargame
