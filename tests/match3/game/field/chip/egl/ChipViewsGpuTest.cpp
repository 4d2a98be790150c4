// Chip views drawn on llvmpipe over the board store's numbered pictures, through chip objects
// made by the factory and placed at their cells, compared with the images checked in under
// tests/data/field-chips/ (GEMVALE_WRITE_GOLDEN=1 writes them anew; look at them before
// committing):
// - kinds: a red chip, the same with a fish (the "Special" picture: the level does not draw
//   bubbles), an omni chip with and without a fish, a green tint chip closed and opened by the
//   tag "open", a kind without a view of its own (the fallback picture); eggs at levels 0 to 4
//   and 7 (past the pictures: the last one); cookies at levels 0 to 2 and 5;
// - bubbles-off and bubbles-on: the same fish chips (red, omni, blue tint) and a red chip
//   without a fish, made with the same seeded bubble phases, on a level without and with the
//   bubble setting: in the bubble only with it (the store's bubble is a ring, its shines white
//   discs, so the chip's regular picture shows inside);
// - layers: five chips overlapping by 40 px from left to right, in the states bounded (a
//   cover, 200), resting (400), portaling (405), moving (410) and elevated (480), added from
//   right to left: each is drawn over its left neighbour, a staircase rising to the right;
// - portal-fall: three red chips falling alike through a portal from row 0 to row 2, seen at
//   three moments: sliding into the portal below their cell and cut at its line (half a cell
//   down), out of the target's portal and cut at its line (half a cell above the target), and
//   nearly in the target cell, still cut there; stretched along the fall.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using Kind = ChipLook::Kind;

// Where the chips stand: a hundred cells away from the level's board.
constexpr double kAway = 100 * 114;
constexpr double kLeft = kAway - 60;
constexpr double kTop = kAway - 60;
constexpr int kWidth = 800;
constexpr int kHeight = 350;
// The bubble images: chips apart by a cell and a half, the first one's shine in the picture.
constexpr double BubbleSpacing = 190;
constexpr double kBubblesLeft = kAway - 110;

class Cover final : public CellLayerObject {
public:
    Cover() { initializeFieldObject(); }
    ~Cover() override {
        if (containerTransform())
            FieldObject::destroy();
    }
    void dispose() override { FieldObject::destroy(); }
};

class ChipViewsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(kWidth, kHeight);
        harness.start();
        // The level only carries the bubble setting; the chips stand far from its board.
        harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
    }

    ChipObject& chip(int32_t row, int32_t column, const ChipLook& look) {
        ChipObject* object = ChipFactory::createChipFromLook(look);
        harness.field().addObject(*object);
        object->placeAtPosition(kAway + 114 * column, kAway + 114 * row);
        return *object;
    }
    // The fish chips of the bubble images, each with the same seeded phase and factors.
    void fishChips() {
        const ChipLook looks[] = {{Kind::Normal, &Color::Red, true, 0},
                                  {Kind::Omni, nullptr, true, 0},
                                  {Kind::Tint, &Color::Blue, true, 0},
                                  {Kind::Normal, &Color::Red, false, 0}};
        int32_t i = 0;
        for (const ChipLook& look : looks) {
            kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(12));
            ChipObject& object = chip(1, 0, look);
            object.placeAtPosition(kAway + BubbleSpacing * i, kAway + 114);
            // Later chips stand further into the bubble's cycle.
            object.view()->update(6.0 * i);
            ++i;
        }
    }

    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
    Cover cover;
};

TEST_F(ChipViewsGpuTest, EachKindDrawsItsPicture) {
    chip(0, 0, {Kind::Normal, &Color::Red, false, 0});
    chip(0, 1, {Kind::Normal, &Color::Red, true, 0});
    chip(0, 2, {Kind::Omni, nullptr, false, 0});
    chip(0, 3, {Kind::Omni, nullptr, true, 0});
    chip(0, 4, {Kind::Tint, &Color::Green, false, 0});
    chip(0, 5, {Kind::Tint, &Color::Green, false, 0}).notifyTag("open", "set");
    // A chip without a colour draws the fallback picture.
    chip(0, 6, {Kind::Normal, nullptr, false, 0});
    const int32_t eggs[] = {0, 1, 2, 3, 4, 7};
    for (int32_t i = 0; i < 6; ++i)
        chip(1, i, {Kind::Egg, nullptr, false, eggs[i]});
    const int32_t cookies[] = {0, 1, 2, 5};
    for (int32_t i = 0; i < 4; ++i)
        chip(2, i, {Kind::Cookie, nullptr, false, cookies[i]});
    harness.step(0);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-chips/kinds"));
}

TEST_F(ChipViewsGpuTest, FishChipsSitInBubblesOnlyWithTheBubbleSetting) {
    for (const bool bubbles : {false, true}) {
        SCOPED_TRACE(bubbles);
        harness.field().reset();
        harness.engine().field().setBubblesOverride(bubbles);
        fishChips();
        harness.step(0);
        EXPECT_TRUE(testsupport::MatchesFieldGolden(
            harness.draw(kBubblesLeft, kTop),
            bubbles ? "field-chips/bubbles-on" : "field-chips/bubbles-off"));
    }
}

TEST_F(ChipViewsGpuTest, LayerStatesStackTheChips) {
    // From left to right in the order they are drawn, but added from right to left, so that
    // only the layers can put each chip over its left neighbour.
    const Color* colors[] = {&Color::Red, &Color::Green, &Color::Blue, &Color::Yellow,
                             &Color::Purple};
    ChipObject* chips[5];
    for (int i = 4; i >= 0; --i) {
        chips[i] = &chip(1, 1, {Kind::Normal, colors[i], false, 0});
        chips[i]->placeAtPosition(kAway + 114 + 40 * i, kAway + 114 + 10 * i);
    }
    chips[0]->applyCover(cover);
    chips[2]->view()->setPortaling(true);
    chips[3]->view()->addMoving();
    chips[4]->elevate();
    harness.step(0);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-chips/layers"));
    chips[0]->removeCover(cover);
}

TEST_F(ChipViewsGpuTest, AChipFallingThroughAPortalIsCutAtBothPortals) {
    GameConstants& c = harness.resources().gameConstants;
    c.PortalTeleportOffset = 0.5;
    c.StretchFactor = 0.002;
    c.StretchExp = 0.5;
    c.ChipSizeForStretch = 20;
    const double moments[] = {0.12, 0.2, 0.33};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t column = 100 + 2 * i;
        ChipObject& object = chip(0, 2 * i, {Kind::Normal, &Color::Red, false, 0});
        object.placeAtCellPosition(100, column);
        object.movement.fallThroughPortal(100, column, 102, column, Side::Bottom, Side::Top, 0,
                                          0.15, 0.4, 5, 3);
        object.movement.advance(moments[i]);
        EXPECT_TRUE(object.view()->slicing()) << i;
        EXPECT_TRUE(object.view()->portaling()) << i;
    }
    harness.step(0);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.draw(kLeft, kTop), "field-chips/portal-fall"));
}

}  // namespace
}  // namespace match3
