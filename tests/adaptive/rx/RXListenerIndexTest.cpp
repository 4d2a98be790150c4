#include "adaptive/rx/RXListenerIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "random/JavaLCG.h"

namespace kestrel {
namespace {

const IRXListener* Key(int32_t n) {
    // Addresses spaced as objects are, so that neighbouring keys meet in the probe runs.
    return reinterpret_cast<const IRXListener*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

// Random sets, replacements and erases against an ordered map. Each key range nearly fills a
// table of the size it grows to (half full at most), so that probe runs are long, wrap around
// the table's end, and erases shift runs back across it.
TEST(RXListenerIndexTest, AgreesWithAMapOverRandomChanges) {
    for (int32_t seed = 1; seed <= 60; ++seed) {
        const int32_t keys = seed % 3 == 0 ? 7 : seed % 3 == 1 ? 15 : 31;
        SCOPED_TRACE(seed);
        JavaLCG random(seed);
        RXListenerIndex index;
        std::map<int32_t, size_t> expected;
        for (int step = 0; step < 4000; ++step) {
            const int32_t key = random.nextInt(keys);
            switch (random.nextInt(3)) {
                case 0:
                case 1:
                    index.set(Key(key), static_cast<size_t>(step));
                    expected[key] = static_cast<size_t>(step);
                    break;
                default:
                    index.erase(Key(key));
                    expected.erase(key);
                    break;
            }
            {
                ASSERT_EQ(index.size(), expected.size());
                for (int32_t k = 0; k < keys; ++k) {
                    const auto it = expected.find(k);
                    ASSERT_EQ(index.find(Key(k)),
                              it == expected.end() ? RXListenerIndex::None : it->second)
                        << "key " << k << " at step " << step;
                }
            }
            if (step == 2000) {
                index.clear();
                expected.clear();
            }
        }
    }
}

TEST(RXListenerIndexTest, AnEmptyIndexFindsNothingAndErasesNothing) {
    RXListenerIndex index;
    EXPECT_EQ(index.find(Key(1)), RXListenerIndex::None);
    index.erase(Key(1));
    index.clear();
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace kestrel
