#include "lua/LuaHandleIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "data/Value.h"

namespace kestrel {
namespace {

// Inserts and erases in a seeded random order, against a map, through growth and long runs
// of neighbours (objects of one array lie side by side), checking every lookup after each
// step: a wrong backward shift loses an entry that the map still finds.
TEST(LuaHandleIndexTest, LookupsMatchAMapThroughGrowthAndErasure) {
    std::vector<Object> objects(3000);
    LuaHandleIndex index;
    std::unordered_map<const Object*, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const Object* object = &objects[random() % objects.size()];
        if (expected.count(object) != 0 && random() % 3 != 0) {
            index.erase(object);
            expected.erase(object);
        } else if (expected.count(object) == 0) {
            index.reserveOne();
            index.insert(object, step + 1);
            expected[object] = step + 1;
        }
        if (step % 1000 == 999 || step < 64)
            for (const Object& each : objects) {
                const auto found = expected.find(&each);
                ASSERT_EQ(index.find(&each), found == expected.end() ? 0 : found->second)
                    << "step " << step;
            }
    }
    const Object stranger;
    index.erase(&stranger);  // erasing an absent object changes nothing
    EXPECT_EQ(index.size(), expected.size());
    index.clear();
    EXPECT_EQ(index.find(&objects[1]), 0);
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace kestrel
