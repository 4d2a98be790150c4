/*
 * Checks reversal and shuffling in place; for the shuffle, a scripted random source is installed
 * in Platform so that the resulting order is known beforehand.
 */
#include "utils/VectorUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kestrel {
namespace {

TEST(VectorUtilsTest, ReverseInPlace) {
    std::vector<int> empty;
    EXPECT_EQ(&VectorUtils::Reverse(empty), &empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> odd{1, 2, 3};
    VectorUtils::Reverse(odd);
    EXPECT_EQ(odd, (std::vector<int>{3, 2, 1}));
    std::vector<int> even{1, 2, 3, 4};
    VectorUtils::Reverse(even);
    EXPECT_EQ(even, (std::vector<int>{4, 3, 2, 1}));
}

class ScriptedRandom : public platform::IRandomSource {
public:
    std::vector<double> values;
    size_t next = 0;
    // Starts over at the end of the list, so values must not be empty.
    double uniform() override { return values[next++ % values.size()]; }
    std::vector<uint8_t> secureBytes(size_t count) override { return std::vector<uint8_t>(count); }
};

TEST(VectorUtilsTest, ShuffleSwapsEachPositionWithOneDrawnFromTheWholeSequence) {
    ScriptedRandom random;
    random.values = {0.75, 0.0, 0.99, 0.5};  // positions 3, 0, 3, 2
    const platform::Services previous =
        platform::Platform::install({nullptr, nullptr, nullptr, &random});
    std::vector<std::string> v{"a", "b", "c", "d"};
    // a b c d becomes d b c a, then b d c a, b d a c and b d c a.
    VectorUtils::Shuffle(v);
    EXPECT_EQ(v, (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(random.next, 4u);

    // A source that misbehaves and returns 1 still picks a position inside the sequence.
    random.values = {1.0};
    VectorUtils::Shuffle(v);
    std::vector<std::string> none;
    VectorUtils::Shuffle(none);
    // random is a local object, so the earlier services must be back before it goes.
    platform::Platform::install(previous);
}

}  // namespace
}  // namespace kestrel
