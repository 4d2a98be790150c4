// Padlock objects on a field: made as their cells load and gone with their last one, the
// task icon and its counts, the dimmed cloud of a covered padlock, the unlock sequence's
// steps and effects, the cloud's "#tile" actions and a wave's spawns; also the task icon and
// score bar stand-ins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/padlock/PadlockTaskWrapper.h"
#include "match3/game/field/padlock/PadlockView.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/ScoreBarTarget.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "math/MathExt.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Calls = std::vector<std::string>;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(),
            testsupport::RecordingEffectsModule(
                {"PadlockUnlock", "PadlockDestroy", "PadlockTileAdd", "PadlockTileRemove",
                 "PadlockPieceAppear", "PadlockPieceDestroy"},
                {true, false, 10}),
            ""};
}

class PadlockFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
        calls();
    }
    void TearDown() override {
        field().reset();
        field().engine = nullptr;
    }
    GameField& field() { return harness.field(); }
    PadlockRenderer& padlocks() { return field().padlocks; }
    Calls calls() { return harness.takeRecordedEffects(); }
    // A padlock of one "stone" task of the count over the cells, added to the engine.
    EnginePadlock* padlockOver(const std::string& guid, const Cells& cells, int32_t count = 2) {
        auto* padlock = new EnginePadlock(guid);
        for (const auto& [row, column] : cells)
            padlock->addCell(row, column);
        padlock->addTask(TaskTypeRegistry::Get("stone"), count);
        board.field.padlockManager().add(padlock);
        board.field.padlockManager().updateActives();
        return padlock;
    }
    void load(const Cells& cells) {
        for (const auto& [row, column] : cells)
            padlocks().onCellLoaded(row, column);
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b a b
        b a b a
        a b a b
    )"};
};

TEST_F(PadlockFieldTest, ObjectsComeWithTheFirstLoadedCellAndGoAtOnceWithTheLast) {
    EnginePadlock* strip = padlockOver("strip", {{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    EnginePadlock* over = padlockOver("over", {{0, 1}, {1, 1}});
    load({{0, 1}});
    ASSERT_EQ(padlocks().objectCount(), 2u) << "a cell under two padlocks loads both";
    PadlockObject* object = padlocks().getPadlockObject(strip);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->cellCount(), 1u);
    EXPECT_EQ(padlocks().getPadlockObject(over)->cellCount(), 1u);
    EXPECT_EQ(object->state(), PadlockObject::STATE_STAY);
    // The icon stands between the strip's middle cells, over all its cells, loaded or not.
    EXPECT_EQ(object->iconArea(), 1);
    EXPECT_DOUBLE_EQ(object->centerX(), 1.5 * field().constants.CellSize);
    EXPECT_DOUBLE_EQ(object->centerY(), 0);
    const TileRendererNode* node = object->view()->getTile(0, 1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->tileRequests(), 1);

    load({{0, 2}});
    EXPECT_EQ(object->cellCount(), 2u);
    padlocks().onCellUnloaded(0, 1);
    EXPECT_EQ(padlocks().getPadlockObject(over), nullptr) << "its last loaded cell went";
    EXPECT_EQ(object->cellCount(), 1u);
    const size_t withIt = field().objectCount();
    padlocks().onCellUnloaded(0, 2);
    EXPECT_EQ(padlocks().objectCount(), 0u);
    field().update(0);
    ASSERT_GE(withIt, 1u);
    EXPECT_EQ(field().objectCount(), 0u) << "released without any animation";
    EXPECT_TRUE(calls().empty());
}

TEST_F(PadlockFieldTest, APickupCountsOnTheIconAndWithoutAnIconStartsNothing) {
    EnginePadlock* lower = padlockOver("lower", {{1, 0}, {1, 1}, {2, 0}, {2, 1}}, 3);
    load({{1, 0}, {1, 1}, {2, 0}, {2, 1}});
    PadlockObject* object = padlocks().getPadlockObject(lower);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(lower->isInFrame());
    PadlockTaskWrapper* icon = object->taskWrapper();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->text(), "0/3");
    EXPECT_EQ(object->getPickupTarget(), icon->root());
    EXPECT_DOUBLE_EQ(icon->root()->transform().x(), 0.5 * field().constants.CellSize);
    EXPECT_DOUBLE_EQ(icon->root()->transform().y(),
                     1.5 * field().constants.CellSize + PadlockTaskWrapper::DownShift);
    EXPECT_DOUBLE_EQ(icon->root()->transform().scaleX(), 1.0) << "a 2 x 2 square";

    PickupInstance::Request request;
    request.field = &field();
    request.score = 1;
    // No pickup layer: no flight, the icon is told the task's value at once.
    EXPECT_EQ(object->pickup(request), nullptr);
    EXPECT_EQ(icon->text(), "0/3");

    // Covered by a later padlock: no icon, a dimmed cloud; a pickup then shows nothing.
    EnginePadlock* upper = padlockOver("upper", {{1, 1}});
    load({{1, 1}});
    ASSERT_TRUE(lower->isCovered());
    field().update(0.25);
    EXPECT_EQ(object->taskWrapper(), nullptr);
    EXPECT_EQ(object->getPickupTarget(), nullptr);
    EXPECT_EQ(object->pickup(request), nullptr);
    EXPECT_FALSE(object->view()->active);
    EXPECT_NEAR(object->view()->activationTime, 0.5, 1e-9);
    field().update(0.5);
    EXPECT_DOUBLE_EQ(object->view()->activationTime, 0);
    EXPECT_DOUBLE_EQ(object->view()->brightness(), PadlockView::InactiveBrightness);

    // Uncovered again: the icon comes back and the cloud brightens over half a second.
    board.field.padlockManager().remove(upper);
    padlocks().onPadlockRemoved(upper);
    ASSERT_FALSE(lower->isCovered());
    field().update(0.25);
    ASSERT_NE(object->taskWrapper(), nullptr);
    EXPECT_TRUE(object->view()->active);
    EXPECT_NEAR(object->view()->activationTime, 0.5, 1e-9);
    EXPECT_NEAR(object->view()->brightness(), 0.95, 1e-9);
}

TEST_F(PadlockFieldTest, AnUnlockStepsFromTheFarthestCellsByTheSamplesThenPlaysTheDestroy) {
    const Cells cells = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    EnginePadlock* strip = padlockOver("strip", cells);
    load(cells);
    PadlockObject* object = padlocks().getPadlockObject(strip);
    ASSERT_NE(object, nullptr);
    const EngineConstants& k = board.engine.constants();
    const std::vector<double> samples = PadlockObject::StepTimes(k.PadlockUnlockSeq, 4);
    const auto spiral = [](int32_t column) {
        return std::to_string(kestrel::MathExt::NormalToSpiral(0, column));
    };

    padlocks().onPadlockUnlocks(strip);
    EXPECT_EQ(calls(), Calls{"PadlockUnlock()"});
    EXPECT_EQ(object->state(), PadlockObject::STATE_DISAPPEAR);
    EXPECT_EQ(object->taskWrapper(), nullptr) << "the icon shows only while staying";

    // Frame by frame: the ends first (left before right), then the middle.
    const double start = k.PadlockUnlockStartDelay / 10000.0;
    std::vector<double> at = {start, start + samples[0], start + samples[0] + samples[1],
                              start + samples[0] + samples[1] + samples[2]};
    const double destroyAt = at[3] + samples[3];
    // Each step leaves its single piece breaking, then tells the cloud.
    Calls expected;
    for (int32_t column : {0, 3, 1, 2}) {
        expected.push_back("PadlockPieceDestroy()");
        expected.push_back("PadlockTileRemove(" + spiral(column) + ")");
    }
    Calls seen;
    double time = 0;
    const double frame = 0.01;
    std::vector<double> steppedAt;
    size_t stepped = 0;
    while (time < destroyAt + 0.05) {
        object->update(frame);
        time += frame;
        // Several cells can step in one update.
        for (; stepped < object->stepped(); ++stepped)
            steppedAt.push_back(time);
        for (const std::string& call : calls())
            seen.push_back(call);
    }
    Calls withDestroy = expected;
    withDestroy.push_back("PadlockDestroy()");
    EXPECT_EQ(seen, withDestroy);
    ASSERT_EQ(steppedAt.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(steppedAt[i], at[i], frame + 1e-9) << i;
    EXPECT_EQ(object->state(), PadlockObject::STATE_DESTROYED);
}

// A pair builds up as a wave brings it: each step leaves an invisible single piece at its cell, on
// the cloud's layer, that goes when its appearing effect ends (the recording effects last 10 s).
TEST_F(PadlockFieldTest, EachStepLeavesASinglePieceAtItsCellThatGoesWithItsEffect) {
    const Cells cells = {{1, 2}, {1, 3}};
    EnginePadlock* pair = padlockOver("pair", cells);
    load(cells);
    PadlockObject* object = padlocks().getPadlockObject(pair);
    ASSERT_NE(object, nullptr);
    const size_t before = field().objectCount();
    const double length = object->showSpawn(0);
    EXPECT_DOUBLE_EQ(length,
                     PadlockObject::SequenceLength(board.engine.constants().PadlockUnlockSeq, 2));
    const auto pieces = [this] {
        field().viewContainer.prepare();
        std::vector<const ObjectView*> out;
        for (const ObjectView* view : field().viewContainer.drawList())
            if (view && view->sortLayer() == SortLayer::CoverPadlock &&
                !dynamic_cast<const PadlockView*>(view))
                out.push_back(view);
        return out;
    };
    field().update(length + 0.01);
    EXPECT_EQ(object->state(), PadlockObject::STATE_STAY);
    EXPECT_EQ(object->stepped(), 2u);
    EXPECT_EQ(field().objectCount(), before + 2);
    const double size = field().constants.CellSize;
    std::vector<std::pair<double, double>> at;
    for (const ObjectView* piece : pieces()) {
        at.emplace_back(piece->concatenatedMatrix().tx, piece->concatenatedMatrix().ty);
        EXPECT_DOUBLE_EQ(piece->concatenatedAlpha(), 0) << "its effect shows it";
    }
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{2 * size, size}, {3 * size, size}}));
    // The icon stands between the two cells: the left one, first in the list, comes first.
    const auto spiral = [](int32_t column) {
        return std::to_string(kestrel::MathExt::NormalToSpiral(1, column));
    };
    EXPECT_EQ(calls(), (Calls{"PadlockPieceAppear()", "PadlockTileAdd(" + spiral(2) + ")",
                              "PadlockPieceAppear()", "PadlockTileAdd(" + spiral(3) + ")"}));
    field().update(10.5);
    field().update(0);
    EXPECT_TRUE(pieces().empty()) << "gone with their effects";
    EXPECT_EQ(field().objectCount(), before);
}

// The padlock's effects move and fade the whole cloud: its view is drawn in the field's view
// container inside the object's transforms, with the container's and the view's alphas
// multiplied.
TEST_F(PadlockFieldTest, TheCloudIsDrawnInsideThePadlocksTransforms) {
    const size_t views = field().viewContainer.viewCount();
    EnginePadlock* pair = padlockOver("pair", {{0, 0}, {0, 1}});
    load({{0, 0}, {0, 1}});
    PadlockObject* object = padlocks().getPadlockObject(pair);
    ASSERT_NE(object, nullptr);
    PadlockView* view = object->view();
    ASSERT_EQ(view->container(), &field().viewContainer);
    EXPECT_EQ(object->primaryView(), view);
    object->containerTransform()->x.setBase(30);
    object->containerTransform()->y.setBase(-12);
    object->containerTransform()->alpha.setBase(0.5);
    object->viewTransform()->alpha.setBase(0.5);
    field().update(0);
    field().viewContainer.prepare();
    EXPECT_DOUBLE_EQ(view->concatenatedMatrix().tx, 30);
    EXPECT_DOUBLE_EQ(view->concatenatedMatrix().ty, -12);
    EXPECT_DOUBLE_EQ(view->concatenatedAlpha(), 0.25);
    padlocks().onCellUnloaded(0, 0);
    padlocks().onCellUnloaded(0, 1);
    field().update(0);
    EXPECT_EQ(field().viewContainer.viewCount(), views) << "gone with its object";
}

TEST_F(PadlockFieldTest, TileActionsChangeLoadedCellsOnlyAndNeverRaise) {
    EnginePadlock* pair = padlockOver("pair", {{2, 2}, {2, 3}});
    load({{2, 2}});
    PadlockObject* object = padlocks().getPadlockObject(pair);
    ASSERT_NE(object, nullptr);
    const TileRendererNode* node = object->view()->getTile(2, 2);
    const std::string index = std::to_string(kestrel::MathExt::NormalToSpiral(2, 2));
    const std::string unloaded = std::to_string(kestrel::MathExt::NormalToSpiral(2, 3));
    testing_support::LogCapture log;
    struct Case {
        std::string action;
        int32_t requests;
    };
    const Case cases[] = {
        {"add:" + index, 2},    {"remove:" + index, 1}, {"gone:" + index, 0},
        {"remove:" + index, 0}, {"add:" + unloaded, 0}, {"add:x", 0},
        {"add" + index, 0},     {"add:" + index, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_NO_THROW(object->notifyTag("#tile", c.action));
        EXPECT_EQ(node->tileRequests(), c.requests);
    }
    EXPECT_EQ(log.at("warning").size(), 2u);
}

TEST_F(PadlockFieldTest, AWaveSpawnRenewsAnIconOrBuildsTheCloudUpOrAnswersNaN) {
    EnginePadlock* shown = padlockOver("shown", {{0, 0}});
    load({{0, 0}});
    PadlockObject* object = padlocks().getPadlockObject(shown);
    ASSERT_NE(object->taskWrapper(), nullptr);
    EXPECT_DOUBLE_EQ(padlocks().onPadlockSpawns(shown, 0.2), 0.3);
    EXPECT_EQ(object->taskWrapper(), nullptr) << "dropped until the next update";
    field().update(0);
    EXPECT_NE(object->taskWrapper(), nullptr);

    // The camera loaded nothing: no object now, one in STATE_STAY once a cell loads.
    EnginePadlock* later = padlockOver("later", {{2, 3}});
    EXPECT_TRUE(std::isnan(padlocks().onPadlockSpawns(later, 0.2)));
    EXPECT_EQ(padlocks().getPadlockObject(later), nullptr);
    load({{2, 3}});
    EXPECT_EQ(padlocks().getPadlockObject(later)->state(), PadlockObject::STATE_STAY);

    // A removal by a wave answers the sequence's length; a padlock without object NaN.
    const double length =
        PadlockObject::SequenceLength(board.engine.constants().PadlockUnlockSeq, 1);
    EXPECT_DOUBLE_EQ(padlocks().onPadlockRemovedByWave(shown, 0.1), length);
    EXPECT_EQ(padlocks().getPadlockObject(shown), nullptr);
    EXPECT_TRUE(std::isnan(padlocks().onPadlockRemovedByWave(shown, 0.1)));
}

// The flight takes a second: the icon counts, then completes 0.3 s later, on the overlay's
// time.
TEST_F(PadlockFieldTest, AFlightIntoTheIconCountsOnArrivalAndCompletesAfter) {
    const std::string module =
        "return {ScoreMinOverflow = 1, ScoreMinCut = 1, ScorePow = 1, ScoreSpeedConst = 1, "
        "ScoreSpeedMult = 1, AlphaPow = 1, GlowStartTime = 0, GlowTime = 1, GlowMax = 1, "
        "ShineStartTime = 0, ShineTime = 1, PickupFX = 'Move', ParticleFX = 'Move', "
        "PickupName = 'Star', ParticleName = 'Trail', FlySpeed = 1e9, FlyExtraTime = 1, "
        "FlyPowIn = 1, FlyPowOut = 1, FlyOffset = 0, FlyDelay = 0, PreferLarger = 0, pickups "
        "= {{id = 'Generic'}}}";
    harness.context().scriptRegistry()->put("game.config.pickups", "@game.config.pickups",
                                            {module.begin(), module.end()});
    harness.resources().pickupsRegular.initialize(harness.context(), harness.resources(),
                                                  harness.resources().gameConstants,
                                                  "game.config.pickups");
    auto layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
    layer->initialize(false);
    field().setPickupController(layer.get());

    auto* padlock = new EnginePadlock("done");
    padlock->addCell(0, 0);
    padlock->addTask(TaskTypeRegistry::Get("stone"), 2);
    board.field.padlockManager().add(padlock);
    board.field.padlockManager().updateActives();
    load({{0, 0}});
    PadlockObject* object = padlocks().getPadlockObject(padlock);
    ASSERT_NE(object, nullptr);
    PadlockTaskWrapper* icon = object->taskWrapper();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->text(), "0/2");
    // The engine has counted the match that sends the pickup: the task is done.
    padlock->unregisterTasks();
    padlock->tasks.front()->dispose();
    padlock->tasks.front() = PadlockTask::Make(padlock, TaskTypeRegistry::Get("stone"), 2, 2);
    board.field.padlockManager().updateActives();
    PickupInstance::Request request;
    request.field = &field();
    request.id = "Generic";
    request.score = 2;
    PickupInstance* flight = object->pickup(request);
    ASSERT_NE(flight, nullptr);
    const double arrival = flight->totalTime() + flight->flyDelay();
    EXPECT_NEAR(arrival, 1, 1e-6);
    // Overlay time runs 1.25 times the field's.
    object->update(0.7 / PadlockTaskWrapper::UpdateRate);
    EXPECT_EQ(icon->text(), "0/2");
    object->update(0.31 / PadlockTaskWrapper::UpdateRate);
    EXPECT_EQ(icon->text(), "2/2");
    EXPECT_FALSE(icon->completedShown());
    object->update(0.3 / PadlockTaskWrapper::UpdateRate);
    EXPECT_TRUE(icon->completedShown());

    field().setPickupController(nullptr);
    if (!layer->disposed())
        layer->dispose();
}

TEST(PadlockTaskWrapperTest, CountsChangeAfterTheirDelaysAndTheCompletionWaitsForTheLast) {
    PadlockTaskWrapper icon(0, 3);
    icon.onProgress(1, 0);
    EXPECT_EQ(icon.text(), "1/3");
    icon.onProgress(3, 0.5);
    icon.onCompleted();
    icon.update(0.4);
    EXPECT_EQ(icon.text(), "1/3");
    icon.update(0.1);
    EXPECT_EQ(icon.text(), "3/3");
    EXPECT_FALSE(icon.completedShown());
    // Removed meanwhile: it stays for its completion, 0.3 s after the last count, then goes.
    icon.onPadlockRemoved();
    EXPECT_FALSE(icon.disposed());
    icon.update(0.29);
    EXPECT_FALSE(icon.completedShown());
    icon.update(0.02);
    EXPECT_TRUE(icon.completedShown());
    EXPECT_TRUE(icon.disposed());

    // Without a pending completion it goes at once; a bad delay counts as none.
    PadlockTaskWrapper other(2, 4);
    other.onProgress(3, std::nan(""));
    other.onTargetChanged(5);
    EXPECT_EQ(other.text(), "3/5");
    other.onPadlockRemoved();
    EXPECT_TRUE(other.disposed());
}

TEST(ScoreBarTargetTest, ArrivingScoresAddUpInTheShownText) {
    ScoreBarTarget bar(100);
    ASSERT_NE(bar.getPickupTarget(), nullptr);
    bar.addScoreFromPickup(nullptr, 30);
    bar.addScoreFromPickup(nullptr, 12);
    EXPECT_EQ(bar.text(), "42/100");
    bar.onTargetChanged(120);
    EXPECT_EQ(bar.text(), "42/120");
    bar.dispose();
    EXPECT_EQ(bar.getPickupTarget(), nullptr);
}

}  // namespace
}  // namespace match3
