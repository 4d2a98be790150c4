// A bomb's explosion on screen through the field harness on llvmpipe: the touch level
// (tests/tools/field_touch_level.py) over the board store, a bomb put in place of the chip at
// (2, 2) and its first explosion reported to the field, which pushes the chips around it with
// the test's own bomb blast. The frame at the neighbours' full push is compared with
// tests/data/field-touch/bomb-mid-push.png; GEMVALE_WRITE_GOLDEN=1 writes it anew (look at it
// before committing).
//
// The store has no bomb effects: the bomb's dying effect is the empty one, so the bomb stays
// drawn as the engine still holds it, and its explosion template is the store's fallback.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-touch.match3";
constexpr double Cell = 114;
constexpr int32_t FrameMs = 20;

// The neighbours on the axes go 0.3 cells out, the diagonal ones 0.25 cells and grow by a
// jump of 0.3, both in 0.4 s, out at full push after 0.14 s (sharpness 0.35).
std::shared_ptr<const BlastPattern> BombBlast() {
    const auto wave = [](const char* key, double distance, double jump) {
        return kestrel::Record{
            {"key", std::string(key)}, {"time", 0.4}, {"distance", distance}, {"jump", jump}};
    };
    auto pattern = std::make_shared<BlastPattern>();
    pattern->parseData(GameConstants(),
                       kestrel::Record{{"id", std::string("Bomb")},
                                       {"pattern", std::string("AB\nBC")},
                                       {"waves", kestrel::Value(kestrel::ValueArray{
                                                     wave("B", 0.3, 0), wave("C", 0.25, 0.3)})}});
    return pattern;
}

class FieldExplosionGpuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(720, 720);
        harness.start();
        harness.resources().gameConstants.BlastBomb = BombBlast();
        harness.loadGame(Level, 1);
        field().setInteractive(true);
        ASSERT_TRUE(
            harness.stepUntil([this] { return field().state() == GameField::StateReadyForMove; },
                              FrameMs / 1000.0, 500));
        harness.scene().scene().appendChild(&harness.view());
        frames(FrameMs);
    }
    void TearDown() override { harness.view().removeFromParent(); }

    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) {
        return *harness.engine().field().getActiveCell(row, column);
    }
    void frames(int32_t ms) {
        for (int32_t t = 0; t < ms; t += FrameMs) {
            harness.host().clock().advance(FrameMs);
            harness.step(FrameMs / 1000.0);
        }
    }

    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(10007)};
    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

TEST_F(FieldExplosionGpuTest, ABombsFirstExplosionPushesTheChipsAroundIt) {
    Field& board = harness.engine().field();
    EngineCell& at = cell(2, 2);
    Chip* plain = at.currentChip;
    ASSERT_NE(plain, nullptr);
    if (ChipObject* object = field().cells().removeChipEntity(*plain))
        object->allowRemove();
    BombChip* bomb = BombChip::Make(board);
    bomb->withColor(plain->getColor());
    at.extractChip(board);
    plain->dispose();
    at.putChip(board, bomb);
    field().cells().appearChip(&at, *bomb);
    bomb->activate(board, 0, 0, 0);
    frames(FrameMs);

    field().onChipTriggersEventBegin(bomb, &ChipEvent::PreBombExplosion);
    field().onChipTriggersEventEnd();
    frames(140);
    ChipObject* right = field().cells().getObjectMapping(*cell(2, 3).currentChip);
    ChipObject* corner = field().cells().getObjectMapping(*cell(3, 3).currentChip);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(corner, nullptr);
    EXPECT_GT(right->viewTransform()->x.render(), 0.25 * Cell) << "out at the full push";
    EXPECT_GT(corner->viewTransform()->z.render(), 0.25);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "field-touch/bomb-mid-push"));
    frames(400);
    EXPECT_NEAR(right->viewTransform()->x.render(), 0, 1e-9) << "back home";
}

}  // namespace
}  // namespace match3
