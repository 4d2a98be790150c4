// The line arrow's flight on a field whose engine plays a small ASCII board: its path frame by
// frame against the engine's travel law (tests/tools/line_arrow_golden.py), its growth, its
// turn, its fade, and the presenter's spawn, disarm and despawn of a trigger's arrow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/effect/LineArrowGolden.h"
#include "match3/game/field/effect/LineArrowReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
namespace golden = line_arrow_golden;

// One 60 Hz step. The fade check below shows that the arrow counts it as 0.0167 s, not as exactly
// 1/60, so expected values must be built from 0.0167.
constexpr double Frame = 1.0 / 60;

// The effects module knows a single effect, which returns a 0.1 s wait, so disarming an arrow can
// be recognised by that one name among the recorded effects.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    // Every flow effect template falls back to this one.
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // "ArrowDisarm" notes its call in the global list `calls`.
    const std::string effects = R"lua(
        local fx = require("core.fx")
        calls = {}
        return {
            ArrowDisarm = function() calls[#calls + 1] = "ArrowDisarm"; return fx.wait(0.1) end,
        }
    )lua";
    return {writer.content(), effects, ""};
}

// Ties a real field to a 3 by 3 board. Tests either put arrows on the field directly through
// added(), or go through the presenter with a trigger standing on a board cell.
class LineArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The engine has to be in place before the reset, so that the field starts each test from
        // a reset made with this board attached.
        field().engine = &board->engine;
        field().reset();
        // The expected positions are written as multiples of 114, so another cell size would make
        // each of them meaningless; the assertion stops the test before that.
        ASSERT_EQ(field().constants.CellSize, 114);
    }
    void TearDown() override {
        // Reset runs while the engine is still attached, and only then is the pointer cleared. The
        // board is declared after the harness and so is destroyed first; without the clearing the
        // field would hold a pointer to a dead engine.
        field().reset();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    // Adds the arrow to the field as well as making it, so field().update() moves it and
    // removeObject() can take it away. The step is given in rows and columns: (0, -1) flies left,
    // (-1, 0) flies up.
    LineArrow& added(int32_t type, int32_t dRow, int32_t dColumn) {
        LineArrow* arrow =
            LineArrow::Make(field(), type, golden::StartRow, golden::StartColumn, dRow, dColumn);
        field().addObject(*arrow);
        return *arrow;
    }
    // Reads the x scale only; the tests that need both axes compare scaleY separately.
    static double scale(LineArrow& arrow) { return arrow.containerTransform()->scaleX.base(); }
    std::vector<std::string> takeEffects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c
        b c a
        c a b
    )");
};

TEST_F(LineArrowTest, FliesFrameByFrameAsFarAsTheEnginesArrowHasTravelled) {
    struct Case {
        const char* name;
        int32_t dRow, dColumn;
        // Degrees with y growing downwards, so a step of one row up is -90 and one column to the
        // left is 180.
        double angle;
        const golden::Frame* frames;
    };
    const Case cases[] = {{"left", 0, -1, 180, golden::Left}, {"up", -1, 0, -90, golden::Up}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineArrow& arrow = added(ArrowTrigger::Normal, c.dRow, c.dColumn);
        kestrel::PropTransform2D& container = *arrow.containerTransform();
        EXPECT_DOUBLE_EQ(container.angle.base(), c.angle);
        // Columns map to x and rows to y. This is checked before the first update, so the arrow
        // must already stand on its start cell.
        EXPECT_EQ(container.x.base(), golden::StartColumn * 114.0);
        EXPECT_EQ(container.y.base(), golden::StartRow * 114.0);
        EXPECT_EQ(scale(arrow), LineArrow::START_SCALE);
        // Far past the law's table, where it goes on at its last step's pace.
        static_assert(golden::Frames * 167 > golden::TableTicks);
        // Entry i of the table is the state after update i + 1, the start itself having been
        // checked above. The assertions are fatal, so the first wrong frame ends the test instead
        // of repeating the error for each later one.
        for (int32_t i = 0; i < golden::Frames; ++i) {
            field().update(Frame);
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            ASSERT_DOUBLE_EQ(container.x.base(), c.frames[i].x);
            ASSERT_DOUBLE_EQ(container.y.base(), c.frames[i].y);
            ASSERT_DOUBLE_EQ(scale(arrow), c.frames[i].scale);
            ASSERT_DOUBLE_EQ(container.scaleY.base(), c.frames[i].scale);
        }
        // Taken off before the next case, whose field updates would otherwise move this arrow too.
        field().removeObject(arrow);
    }
}

TEST_F(LineArrowTest, GrowsOverItsFirstMomentsExceptTheAlternateArrows) {
    struct Case {
        int32_t type;
        double scales[4];
    };
    // Samples at 0, 0.15, 0.3 and 0.45 s. The growing types gain 0.15 per sample, from 0.3 to 0.6,
    // and the fourth sample shows that they stop there; the alternate types stay at full size.
    const Case cases[] = {
        {ArrowTrigger::Normal, {0.3, 0.45, 0.6, 0.6}},
        {ArrowTrigger::Large, {0.3, 0.45, 0.6, 0.6}},
        {ArrowTrigger::Snake, {0.3, 0.45, 0.6, 0.6}},
        {ArrowTrigger::Drill, {0.3, 0.45, 0.6, 0.6}},
        {ArrowTrigger::Alt, {1, 1, 1, 1}},
        {ArrowTrigger::AltLarge, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        LineArrow& arrow = added(c.type, 0, 1);
        EXPECT_EQ(arrow.usesScale(), c.scales[0] != 1);
        for (int i = 0; i < 4; ++i) {
            // The first sample is read before any update, so it checks the scale the arrow is made
            // with.
            if (i > 0)
                arrow.update(0.15);
            SCOPED_TRACE("at " + std::to_string(0.15 * i) + " s");
            EXPECT_DOUBLE_EQ(scale(arrow), c.scales[i]);
            EXPECT_DOUBLE_EQ(arrow.containerTransform()->scaleY.base(), c.scales[i]);
        }
        field().removeObject(arrow);
    }
}

TEST_F(LineArrowTest, FadesForOneSecondAfterDespawnAndASecondDespawnStartsAgain) {
    LineArrow& arrow = added(ArrowTrigger::Normal, 1, 0);
    // Counted with the arrow already on the field, so its removal shows as objects - 1.
    const size_t objects = field().objectCount();
    for (int i = 0; i < 10; ++i)
        field().update(Frame);
    arrow.despawn();
    EXPECT_TRUE(arrow.despawning());
    // Starts at 1 to run one update fewer than the full fade. At 0.0167 a frame, 59 frames leave
    // an alpha of 0.0147, which lies within the bounds checked below.
    for (int32_t i = 1; i < golden::FadeFrames; ++i)
        field().update(Frame);
    // One frame short of the fade: still there, nearly transparent.
    ASSERT_EQ(field().objectCount(), objects);
    EXPECT_LT(arrow.containerTransform()->alpha.base(), 0.02);
    EXPECT_GT(arrow.containerTransform()->alpha.base(), 0);

    // Despawning again during the fade sets the time back to its full length: the nearly
    // transparent arrow is almost opaque again one frame later.
    arrow.despawn();
    EXPECT_EQ(arrow.despawnTime(), LineArrow::DESPAWN_TIME);
    field().update(Frame);
    EXPECT_DOUBLE_EQ(arrow.containerTransform()->alpha.base(), 1 - 0.0167);
    // One update of the new fade has already run, hence the start at 2. The loop ends one frame
    // short, and the single update after it must remove the arrow.
    for (int32_t i = 2; i < golden::FadeFrames; ++i)
        field().update(Frame);
    ASSERT_EQ(field().objectCount(), objects);
    EXPECT_TRUE(arrow.alive());
    field().update(Frame);
    EXPECT_EQ(field().objectCount(), objects - 1) << "removed after its last fading frame";
}

TEST_F(LineArrowTest, TheFieldShowsAnAnnouncedTriggerUntilItsDecayAndFade) {
    // Row 1, column 2, which gives the origin x = 228 and y = 114 expected below.
    EngineCell& start = *board->cell(1, 2);
    ArrowTrigger* trigger =
        ArrowTrigger::Make(&start, 0, Side::Left, ArrowTrigger::Large, 0, false, 0);
    LineArrow* arrow = field().handlers().lineArrows().spawnArrow(trigger);
    ASSERT_NE(arrow, nullptr);
    // The trigger is the key by which the later disarm and despawn calls find this arrow.
    EXPECT_EQ(field().cells().mapping().find(trigger), arrow);
    EXPECT_TRUE(field().hasObject(*arrow));
    EXPECT_EQ(arrow->type(), ArrowTrigger::Large);
    EXPECT_EQ(arrow->originX(), 2 * 114.0);
    EXPECT_EQ(arrow->originY(), 1 * 114.0);
    EXPECT_EQ(arrow->dRow(), 0);
    EXPECT_EQ(arrow->dColumn(), -1);
    EffectObject* effect = arrow->effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->target(), arrow) << "the flow effect rides on the arrow";
    EXPECT_EQ(effect->getAttachType(), BaseFieldObject::ATTACH_TYPE_CONTAINER);

    field().handlers().lineArrows().disarmArrow(trigger);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"ArrowDisarm"});
    EXPECT_FALSE(arrow->despawning()) << "a disarmed arrow flies on";

    // Its effect gone first, the arrow flies on without one and disarms with nothing.
    field().removeObject(*effect);
    // Removing the effect object also clears the arrow's pointer to it, so the next disarm has
    // nothing to play on.
    EXPECT_EQ(arrow->effect(), nullptr);
    field().handlers().lineArrows().disarmArrow(trigger);
    EXPECT_TRUE(takeEffects().empty());

    field().handlers().lineArrows().despawnArrow(trigger);
    EXPECT_TRUE(arrow->despawning());
    // The mapping is dropped as soon as the fade starts, while the arrow object itself stays on
    // the field until the fade is over.
    EXPECT_EQ(field().cells().mapping().find(trigger), nullptr);
    // The trigger is no longer announced: a second decay, like an arrow never announced,
    // shows nothing.
    field().handlers().lineArrows().despawnArrow(trigger);
    field().handlers().lineArrows().disarmArrow(trigger);
    EXPECT_TRUE(takeEffects().empty());
    const size_t objects = field().objectCount();
    for (int32_t i = 0; i < golden::FadeFrames; ++i)
        field().update(Frame);
    // Only the arrow is left to go, because its effect object was removed earlier.
    EXPECT_EQ(field().objectCount(), objects - 1);
    EXPECT_EQ(field().handlers().lineArrows().spawnArrow(nullptr), nullptr);
    // The test made the trigger and disposes it, after the field has stopped mapping it.
    trigger->dispose();
}

}  // namespace
}  // namespace match3
