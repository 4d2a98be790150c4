// Boomberry blocks: berry places and the random berry order against
// tests/tools/collector_layouts_golden.py, and a block on a field lighting, charging and
// scattering its berries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;
using testsupport::FieldHarness;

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
    std::sort(wide.begin(), wide.end());
    EXPECT_EQ(std::vector<int32_t>(wide.begin(), wide.end()),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_THROW(BoomberryPieceObject::BerryPosition(8, 114), kestrel::Error);
}

const std::vector<std::string> Effects = {
    "BoomberryTransform",  "BoomberryShakeActive", "BoomberryShakeInactive", "BoomberryPlateShake",
    "BoomberryCharge",     "BoomberryExplode",     "BoomberryPlateDestroy",  "BoomberrySpawn",
    "BoomberryPlateSpawn", "BoomberryDespawn",     "BoomberryPlateDespawn",
};

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(Effects, {true, false, 10}), ""};
}

class BoomberryPieceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
    }
    void TearDown() override {
        if (block)
            field().removeObject(*block);
        field().reset();
        field().engine = nullptr;
        for (CoverBoomberryPiece* piece : pieces)
            piece->dispose();
    }
    GameField& field() { return harness.field(); }
    // The effect names only, in order.
    std::vector<std::string> calls() {
        std::vector<std::string> out = harness.takeRecordedEffects();
        for (std::string& line : out)
            line = line.substr(0, line.find('('));
        return out;
    }
    BoomberryPieceObject* make(int32_t numActives) {
        CoverBoomberryPiece* piece = CoverBoomberryPiece::Make(board.field, 0, numActives);
        pieces.push_back(piece);
        block = BoomberryPieceObject::Make(*piece);
        field().addObject(*block);
        block->placeAtCellPosition(0, 0);
        calls();
        return block;
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b
        b a
    )"};
    std::vector<CoverBoomberryPiece*> pieces;
    BoomberryPieceObject* block = nullptr;
};

TEST_F(BoomberryPieceObjectTest, TheNextActivationLightsBerryThreeAndShakesTheOthers) {
    make(3);
    EXPECT_EQ(block->getLastActivated(), 3);
    EXPECT_EQ(block->primaryView()->sortLayer(), SortLayer::CoverBoomberryPlate);
    for (int32_t i = 0; i < 8; ++i) {
        EffectObject* berry = block->berry(i);
        ASSERT_NE(berry, nullptr);
        EXPECT_EQ(berry->primaryView()->sortLayer(), SortLayer::CoverBoomberryItems);
        EXPECT_EQ(berry->containerTransform()->x.base(), golden::BerriesAt114[i].x);
        EXPECT_EQ(berry->containerTransform()->y.base(), golden::BerriesAt114[i].y);
        EXPECT_EQ(berry->target(), block);
    }
    block->activateNext();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{
                  "BoomberryShakeActive", "BoomberryShakeActive", "BoomberryShakeActive",
                  "BoomberryTransform", "BoomberryShakeInactive", "BoomberryShakeInactive",
                  "BoomberryShakeInactive", "BoomberryShakeInactive", "BoomberryPlateShake"}));
    EXPECT_EQ(block->numActives(), 4);
    EXPECT_EQ(block->getLastActivated(), 4);
}

TEST_F(BoomberryPieceObjectTest, AFullBlockLightsNothingMoreAndScattersItsBerries) {
    testing_support::LogCapture log;
    make(11);
    EXPECT_EQ(block->numActives(), 8) << "clamped";
    size_t warned = 0;
    for (const auto& line : log.at("warning"))
        warned += line.sender == "boomberry";
    EXPECT_EQ(warned, 1u);
    EXPECT_EQ(block->getLastActivated(), 7);
    block->activateNext();
    EXPECT_EQ(calls(), std::vector<std::string>{});
    block->charge();
    EXPECT_EQ(calls(), std::vector<std::string>{"BoomberryCharge"});
    block->explode();
    std::vector<std::string> want(8, "BoomberryExplode");
    want.push_back("BoomberryPlateDestroy");
    EXPECT_EQ(calls(), want);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(block->berry(i)->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
        EXPECT_EQ(block->berry(i)->primaryView()->sortLayer(), SortLayer::BoomberryFlying);
    }
}

TEST_F(BoomberryPieceObjectTest, AHiddenWaveBlockShowsNothingUntilItsSpawn) {
    make(0);
    block->hideWaveSpawn();
    EXPECT_EQ(block->viewTransform()->alpha.base(), 0);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(block->berry(i)->viewTransform()->alpha.base(), 0);
    block->spawn();
    std::vector<std::string> want(8, "BoomberrySpawn");
    want.push_back("BoomberryPlateSpawn");
    EXPECT_EQ(calls(), want);
    EXPECT_NE(block->despawn(), nullptr);
}

}  // namespace
}  // namespace match3
