// The chip views over the board store, drawn through the field's view: each picture the
// catalogue found by name notes its draw (the recording picture double), so the draw list of a
// frame shows which symbols a chip of each kind draws, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using Kind = ChipLook::Kind;
using Lines = std::vector<std::string>;

// Runs one chip at a time through the real field and view: drawn() puts the chip on a cleared
// field, steps and renders a frame, and returns the symbols noted during that render. SetUp()
// starts the harness before it loads the level, because the level is loaded into the running
// field.
class ChipStoreDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before start(), so the pictures are replaced when the resources load. The symbols
        // expected below all begin with this text.
        harness.recordedPictures = {"GameField.Chip"};
        harness.start();
        // The level only carries the bubble setting.
        harness.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
    }

    // The symbols one chip of the look draws in a frame.
    Lines drawn(const ChipLook& look, bool bubbles) {
        // Starts from a clean field, so no other chip can add its draws to the list.
        harness.field().reset();
        harness.engine().field().setBubblesOverride(bubbles);
        // Declared before the chip is made, so a bubble's random factors come from a fixed
        // sequence.
        kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(12));
        ChipObject* object = ChipFactory::createChipFromLook(look, nullptr, &harness.field());
        harness.field().addObject(*object);
        object->placeAtCellPosition(0, 0);
        harness.step(0);
        // Empties the list of draws noted up to here; what take() returns after renderView() then
        // belongs to that one frame.
        harness.pictures().take();
        harness.renderView();
        Lines symbols;
        for (const auto& draw : harness.pictures().take())
            symbols.push_back(draw.symbol);
        // Takes the chip off the field while the number sequence is still in scope.
        harness.field().reset();
        return symbols;
    }

    testsupport::FieldHarness harness;
};

TEST_F(ChipStoreDrawTest, EachKindDrawsTheSymbolsOfItsLook) {
    struct Case {
        const char* name;
        ChipLook look;
        bool bubbles;
        Lines symbols;
    };
    const std::string g = "GameField.";
    // Levels in a look count from zero and the picture names from one: a frog of level 2 draws
    // ChipFrog_3, a wafer of level 3 draws ChipWafer_4_1. A bubbled fish bomb uses the regular
    // ChipBomb picture, and the same bomb without bubbles uses ChipSpecialBomb.
    const Case cases[] = {
        {"fish bomb in a bubble",
         {Kind::Bomb, &Color::Red, true, 0},
         true,
         {g + "ChipBubble1_1", g + "ChipBomb_Red", g + "ChipBubble1_1", g + "ChipBubble2",
          g + "ChipBubble3"}},
        {"fish bomb", {Kind::Bomb, &Color::Red, true, 0}, false, {g + "ChipSpecialBomb_Red"}},
        {"super plain", {Kind::Normal, &Color::Super, false, 0}, false, {g + "ChipSuper"}},
        {"vertical line",
         {Kind::LineVertical, &Color::Green, false, 0},
         true,
         {g + "ChipLineV_Green"}},
        {"magic chip", {Kind::Magic, &Color::Blue, false, 0}, true, {g + "ChipRegular_Blue"}},
        {"frog",
         {Kind::Frog, &Color::Super, false, 2},
         false,
         {g + "ChipFrog_3", g + "ChipFrog_Tongue_Super"}},
        {"double grass ball",
         {Kind::GrassBall, nullptr, false, 1, 1},
         false,
         {g + "ChipGrassBallDouble_2"}},
        {"wafer", {Kind::Wafer, nullptr, false, 3}, false, {g + "ChipWafer_4_1"}},
        {"water fish",
         {Kind::WaterFish, &Color::Orange, false, 0},
         false,
         {g + "ChipWaterFish_Orange"}},
        {"character", {Kind::Character, nullptr, false, 0}, false, {g + "ChipBear"}},
        {"bird", {Kind::Bird, nullptr, false, 0, 0, 0, 1}, false, {g + "ChipBird_2"}},
        {"food", {Kind::Food, nullptr, false, 2}, false, {g + "ChipFood_3_1"}},
        {"coin", {Kind::Coin, nullptr, false, 0}, false, {g + "ChipCoin_shadow", g + "ChipCoin"}},
        {"closed clam", {Kind::Clam, nullptr, false, 0}, false, {g + "ChipClam_Closed"}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, as all cases share the one expectation below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn(c.look, c.bubbles), c.symbols);
    }
}

}  // namespace
}  // namespace match3
