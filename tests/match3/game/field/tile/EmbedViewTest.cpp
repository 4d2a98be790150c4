// A chip sunk into a tile: the embed view owns its chip view, and a clone carries a clone of it.
#include <gtest/gtest.h>

#include "match3/game/field/tile/EmbedView.h"
#include "match3/game/field/tile/GumObject.h"

namespace match3 {
namespace {

TEST(EmbedViewTest, ACloneCarriesItsOwnCloneOfTheChipView) {
    TileViewGum* chip = TileViewGum::Make();
    EmbedView* embed = EmbedView::Make(*chip, nullptr, 238);
    EXPECT_EQ(embed->sortLayer(), 238);
    auto* copy = static_cast<EmbedView*>(embed->clone());
    ASSERT_NE(copy->chipView(), nullptr);
    EXPECT_NE(copy->chipView(), chip);
    EXPECT_NE(dynamic_cast<TileViewGum*>(copy->chipView()), nullptr);
    EXPECT_EQ(copy->layer(), 238);
    copy->dispose();
    EXPECT_EQ(embed->chipView(), chip) << "the original keeps its own";
    embed->dispose();
}

}  // namespace
}  // namespace match3
