// A coin that scores flies off as a spinning clone of its view: the spin starts from the
// chip's target cell and the engine's time, and the coin on the board lies still.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/screen/IPickupController.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// Follows a scored coin chip from the score report to the view that reaches the pickup controller.
// The controller stores the visual of each request and answers null, so the test can unwrap the
// stored view and compare it with the one still on the board. The field needs its engine, its
// loaded cells and its controller before the score is reported. The stored visuals are dropped
// before the field is reset.
class KeepingController : public IPickupController {
public:
    PickupInstance* pickup(const PickupInstance::Request& r) override {
        visuals.push_back(r.visual);
        return nullptr;
    }
    std::vector<kestrel::DisplayObjectRef> visuals;
};

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule({"CoinDestroyPickup"}), ""};
}

TEST(CoinPickupTest, TheFlyingCloneSpinsFromTheTargetCellAtTheEngineTime) {
    FieldHarness harness{Content()};
    harness.start();
    testing::AsciiBoard board(R"(
        a b c
        b c a
        c a b
    )");
    GameField& field = harness.field();
    field.engine = &board.engine;
    field.reset();
    KeepingController controller;
    field.setPickup(&controller);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            field.cells().loadCell(r, c);
    field.update(0);
    CoinChip* chip = CoinChip::Make(board.field);
    // Row 2, column 0: the expected spin below takes its phase from column minus row, 0 - 2 = -2.
    chip->targetCell = board.cell(2, 0);
    ChipObject* object = ChipFactory::createChipFromEngineChip(&field, *chip);
    field.addObject(*object);
    field.cells().adoptChipObject(*object, *chip);
    object->placeAtCellPosition(2, 0);
    // The expected torque uses this time divided by 10000: 12345 gives 1.2345, so the sine's
    // argument is 3 * 1.2345 - 2 = 1.7035 and the torque about 3.991. The time must be set before
    // the score is reported, since that call makes the clone.
    field.clock().lastTimestamp = 12345;
    field.onScoreChanged(reinterpret_cast<const EngineObject*>(chip), nullptr,
                         &GoalEventType::ChipLayerDestroyed, 3);
    ASSERT_EQ(controller.visuals.size(), 1u);
    auto* wrapper = dynamic_cast<FieldObjectViewWrapper*>(controller.visuals[0].get());
    ASSERT_NE(wrapper, nullptr);
    auto* flying = dynamic_cast<ChipViewCoin*>(wrapper->view());
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->spinning);
    EXPECT_FALSE(flying->hasShadow);
    EXPECT_DOUBLE_EQ(flying->torque, 3 + std::sin(3 * 1.2345 + (0 - 2)));
    auto* still = dynamic_cast<ChipViewCoin*>(object->view());
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(still->spinning) << "the board's coin lies still";
    EXPECT_TRUE(still->hasShadow);
    controller.visuals.clear();
    field.reset();
    // The board is declared after the harness and so is destroyed before it; without this line the
    // field would outlive the engine it points to.
    field.engine = nullptr;
    chip->dispose();
}

}  // namespace
}  // namespace match3
