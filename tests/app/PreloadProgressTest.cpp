#include "app/PreloadProgress.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(PreloadProgress, TheBarGrowsWithBothCountsTowardsOneAndTheDesktopShowsNone) {
    EXPECT_DOUBLE_EQ(*PreloadProgress::Fill(0, 0, false), 0);
    // Before any content is reported the file's own bytes already count.
    EXPECT_GT(*PreloadProgress::Fill(0, 4000000, false), 0);
    EXPECT_DOUBLE_EQ(*PreloadProgress::Fill(4000000, 1000000, false),
                     *PreloadProgress::Fill(1000000, 4000000, false));
    EXPECT_NEAR(*PreloadProgress::Fill(18147508, 0, false), 0.9365, 0.00005);
    EXPECT_LT(*PreloadProgress::Fill(1e12, 0, false), 1);
    EXPECT_EQ(PreloadProgress::Fill(18147508, 0, true), std::nullopt);
}

}  // namespace
}  // namespace kestrel
