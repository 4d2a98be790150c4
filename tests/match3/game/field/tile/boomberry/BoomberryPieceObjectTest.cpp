// Boomberry blocks: berry places and the random berry order against
// tests/tools/collector_layouts_golden.py, and a block on a field lighting, charging and
// scattering its berries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/CoverObjectTest.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;

// Each index is checked at 114 and at 100, so a layout that is right at one size alone does not
// pass. The golden arrays have to hold an entry for each of the Berries indices, because the loop
// reads them without a bound of its own.
TEST(BoomberryLayoutTest, BerryPlacesAndOrderMatchTheGolden) {
    for (int32_t i = 0; i < BoomberryPieceObject::Berries; ++i) {
        SCOPED_TRACE(i);
        const auto at114 = BoomberryPieceObject::BerryPosition(i, 114);
        EXPECT_DOUBLE_EQ(at114.x, golden::BerriesAt114[i].x);
        EXPECT_DOUBLE_EQ(at114.y, golden::BerriesAt114[i].y);
        const auto at100 = BoomberryPieceObject::BerryPosition(i, 100);
        EXPECT_DOUBLE_EQ(at100.x, golden::BerriesAt100[i].x);
        EXPECT_DOUBLE_EQ(at100.y, golden::BerriesAt100[i].y);
    }
    const auto order = BoomberryPieceObject::Order(5, 3);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()),
              std::vector<int32_t>(std::begin(golden::BerryOrder5And3),
                                   std::end(golden::BerryOrder5And3)));
    // Any odd step handles every berry once, even the largest numbers drawn.
    auto wide = BoomberryPieceObject::Order(65534, 65535);
    // Sorting throws away the order itself and leaves the question of which indices occur. An odd
    // step shares no factor with 8, so stepping by it modulo 8 meets each index once; 65535, for
    // example, acts as a step of 7.
    std::sort(wide.begin(), wide.end());
    EXPECT_EQ(std::vector<int32_t>(wide.begin(), wide.end()),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Berries are numbered 0 to 7, so 8 is the first index past the end and has to throw rather
    // than give a place.
    EXPECT_THROW(BoomberryPieceObject::BerryPosition(8, 114), kestrel::Error);
}

const std::vector<std::string> Effects = {
    "BoomberryTransform",  "BoomberryShakeActive", "BoomberryShakeInactive", "BoomberryPlateShake",
    "BoomberryCharge",     "BoomberryExplode",     "BoomberryPlateDestroy",  "BoomberrySpawn",
    "BoomberryPlateSpawn", "BoomberryDespawn",     "BoomberryPlateDespawn",
};

// A test makes its block with make, acts on it through object, and then compares calls() with the
// effects it expects.
class BoomberryPieceObjectTest
    : public testing::CoverObjectTest<CoverBoomberryPiece, BoomberryPieceObject> {
protected:
    BoomberryPieceObjectTest()
        : CoverObjectTest(R"(
        a b
        b a
    )",
                          RecordingContent(Effects)) {}
    // The effect names only, in order.
    std::vector<std::string> calls() {
        // Taking the recorded effects also empties the record, so each call gives what ran since
        // the call before it.
        std::vector<std::string> out = harness.takeRecordedEffects();
        for (std::string& line : out)
            line = line.substr(0, line.find('('));
        return out;
    }
    BoomberryPieceObject* make(int32_t numActives) {
        return adopt(
            BoomberryPieceObject::Make(*own(CoverBoomberryPiece::Make(board.field, 0, numActives))),
            0, 0);
    }
};

TEST_F(BoomberryPieceObjectTest, TheNextActivationLightsBerryThreeAndShakesTheOthers) {
    make(3);
    // Berries 0 to 2 are lit, so 3 is the berry that lights next. After that activation the value
    // is 4, and on a full block it stays at 7, the last index.
    EXPECT_EQ(object->getLastActivated(), 3);
    EXPECT_EQ(object->primaryView()->sortLayer(), SortLayer::CoverBoomberryPlate);
    for (int32_t i = 0; i < 8; ++i) {
        EffectObject* berry = object->berry(i);
        ASSERT_NE(berry, nullptr);
        EXPECT_EQ(berry->primaryView()->sortLayer(), SortLayer::CoverBoomberryItems);
        EXPECT_EQ(berry->containerTransform()->x.base(), golden::BerriesAt114[i].x);
        EXPECT_EQ(berry->containerTransform()->y.base(), golden::BerriesAt114[i].y);
        EXPECT_EQ(berry->target(), object);
    }
    object->activateNext();
    // Nine effects in berry order, with the plate last: 0 to 2 shake as lit, 3 changes, and 4 to 7
    // shake as unlit.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{
                  "BoomberryShakeActive", "BoomberryShakeActive", "BoomberryShakeActive",
                  "BoomberryTransform", "BoomberryShakeInactive", "BoomberryShakeInactive",
                  "BoomberryShakeInactive", "BoomberryShakeInactive", "BoomberryPlateShake"}));
    EXPECT_EQ(object->numActives(), 4);
    EXPECT_EQ(object->getLastActivated(), 4);
}

TEST_F(BoomberryPieceObjectTest, AFullBlockLightsNothingMoreAndScattersItsBerries) {
    testing_support::LogCapture log;
    make(11);
    EXPECT_EQ(object->numActives(), 8) << "clamped";
    size_t warned = 0;
    for (const auto& line : log.at("warning"))
        warned += line.sender == "boomberry";
    EXPECT_EQ(warned, 1u);
    EXPECT_EQ(object->getLastActivated(), 7);
    object->activateNext();
    // With no berry left to light, the call runs no effect at all, not even the shakes.
    EXPECT_EQ(calls(), std::vector<std::string>{});
    object->charge();
    EXPECT_EQ(calls(), std::vector<std::string>{"BoomberryCharge"});
    object->explode();
    std::vector<std::string> want(8, "BoomberryExplode");
    want.push_back("BoomberryPlateDestroy");
    EXPECT_EQ(calls(), want);
    // The berries can still be reached through the block after the explosion, but they are
    // detached from it and drawn on the flying layer.
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(object->berry(i)->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
        EXPECT_EQ(object->berry(i)->primaryView()->sortLayer(), SortLayer::BoomberryFlying);
    }
}

TEST_F(BoomberryPieceObjectTest, AHiddenWaveBlockShowsNothingUntilItsSpawn) {
    make(0);
    object->hideWaveSpawn();
    EXPECT_EQ(object->viewTransform()->alpha.base(), 0);
    // The berries are objects of their own, so the block's alpha of 0 is not enough and each berry
    // is checked too.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(object->berry(i)->viewTransform()->alpha.base(), 0);
    object->spawn();
    std::vector<std::string> want(8, "BoomberrySpawn");
    want.push_back("BoomberryPlateSpawn");
    EXPECT_EQ(calls(), want);
    EXPECT_NE(object->despawn(), nullptr);
}

}  // namespace
}  // namespace match3
