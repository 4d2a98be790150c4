#include "match3/game/field/view/SortLayer.h"

#include <gtest/gtest.h>

namespace match3 {
namespace {

// The layers other parts of the field rely on by value.
TEST(SortLayer, KeepsTheValuesTheViewsRelyOn) {
    EXPECT_EQ(SortLayer::BeforeParent, -2);
    EXPECT_EQ(SortLayer::AfterParent, -1);
    EXPECT_EQ(SortLayer::Hide, 0);
    EXPECT_EQ(SortLayer::ChipUnderCover, 200);
    EXPECT_EQ(SortLayer::Chip, 400);
    EXPECT_EQ(SortLayer::ChipPortaling, 405);
    EXPECT_EQ(SortLayer::ChipMoving, 410);
    EXPECT_EQ(SortLayer::ChipElevated, 480);
    EXPECT_EQ(SortLayer::Effect, 500);
    EXPECT_EQ(SortLayer::DucksFlying, SortLayer::BooksFlying);
    EXPECT_EQ(SortLayer::Overlay, 700);
}

}  // namespace
}  // namespace match3
