// Padlock objects on a field: made as their cells load and gone with their last one, the
// task icon and its counts, the dimmed cloud of a covered padlock, the unlock sequence's
// steps and effects, the cloud's "#tile" actions and a wave's spawns; the board's padlock task
// layer and its wrappers' delayed completions (tests/tools/padlock_task_golden.py); also the
// score bar stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PadlockTaskGolden.h"
#include "display/tree/DisplayObjectUpdateList.h"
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
#include "match3/game/field/padlock/PadlockTaskOverlay.h"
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
#include "match3/game/widget/TaskIcon.h"
#include "match3/game/widget/TaskInfoLayout.h"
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
    PadlockTaskOverlay& layer() { return *field().padlockTasks; }
    // An icon of the task in the layer, as a padlock makes one.
    PadlockTaskWrapper& addIcon(PadlockTask& task) {
        return layer().addTask(TaskIcon::MakeFromPadlockTask(
            harness.context(), NullTaskInfoLayout::Instance, board.engine, task));
    }
    // One frame of the layer's own time.
    void advanceLayer(double dt) { kestrel::DisplayObjectUpdateList::Update(&layer(), dt); }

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

// An icon made while the camera clips stands at once; otherwise it grows in.
TEST_F(PadlockFieldTest, AnIconMadeWhileTheCameraClipsSkipsItsGrowIn) {
    for (const bool clipping : {false, true}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        field().reset();
        field().camera.setClipping(clipping);
        const int32_t c = clipping ? 2 : 0;
        const Cells cells = {{1, c}, {1, c + 1}, {2, c}, {2, c + 1}};
        EnginePadlock* padlock = padlockOver(clipping ? "clipped" : "open", cells);
        load(cells);
        PadlockObject* object = padlocks().getPadlockObject(padlock);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->taskWrapper(), nullptr);
        advanceLayer(0.05);
        EXPECT_EQ(object->taskWrapper()->icon()->state(),
                  clipping ? TaskIcon::State::Stay : TaskIcon::State::Appear);
        field().camera.setClipping(false);
    }
}

TEST_F(PadlockFieldTest, APickupCountsOnTheIconAndWithoutAnIconStartsNothing) {
    EnginePadlock* lower = padlockOver("lower", {{1, 0}, {1, 1}, {2, 0}, {2, 1}}, 3);
    load({{1, 0}, {1, 1}, {2, 0}, {2, 1}});
    PadlockObject* object = padlocks().getPadlockObject(lower);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(lower->isInFrame());
    PadlockTaskWrapper* icon = object->taskWrapper();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->icon(), nullptr);
    EXPECT_EQ(icon->icon()->labelText(), "3") << "the count still needed";
    EXPECT_EQ(icon->root()->parent(), &layer());
    EXPECT_EQ(icon->icon()->root()->parent(), icon->root());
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
    EXPECT_EQ(icon->icon()->targetValue(), 0);
    EXPECT_EQ(icon->icon()->labelText(), "3");

    // Covered by a later padlock: no icon, a dimmed cloud; a pickup then shows nothing.
    EnginePadlock* upper = padlockOver("upper", {{1, 1}});
    load({{1, 1}});
    ASSERT_TRUE(lower->isCovered());
    const kestrel::DisplayObjectRef iconRoot = icon->root();
    field().update(0.25);
    EXPECT_EQ(object->taskWrapper(), nullptr);
    EXPECT_TRUE(iconRoot->disposed()) << "its task incomplete, the icon goes at once";
    const std::vector<PadlockTaskWrapper*> left = layer().wrappers();
    EXPECT_EQ(std::count(left.begin(), left.end(), icon), 0);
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

// The flight takes a second of the pickup layer's time: the icon counts on arrival, then is
// told its completion 0.3 s later. The task layer, advanced through the content node, runs at
// the layer's rate like the pickup layer.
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
    EXPECT_EQ(icon->icon()->currentValue(), 0);
    const auto content = [this](double dt) {
        kestrel::DisplayObjectUpdateList::Update(&field().content(), dt);
    };
    // The icon has grown in (its count steps wait for that).
    content(0.5 / PadlockTaskOverlay::UpdateRate);
    ASSERT_EQ(icon->icon()->state(), TaskIcon::State::Stay);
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
    ASSERT_DOUBLE_EQ(field().padlockTasks->updateRate(), PadlockTaskOverlay::UpdateRate);
    content(0.7 / PadlockTaskOverlay::UpdateRate);
    EXPECT_EQ(icon->icon()->currentValue(), 0);
    content(0.31 / PadlockTaskOverlay::UpdateRate);
    EXPECT_EQ(icon->icon()->currentValue(), 2);
    EXPECT_TRUE(icon->icon()->checkShown()) << "a padlock task stays in its list";
    EXPECT_FALSE(icon->completionReported());
    content(0.28 / PadlockTaskOverlay::UpdateRate);
    EXPECT_FALSE(icon->completionReported());
    content(0.02 / PadlockTaskOverlay::UpdateRate);
    EXPECT_TRUE(icon->completionReported());
    // Told, the icon shrinks away while its padlock stays.
    for (int i = 0; i < 30; ++i)
        content(1.0 / 60);
    EXPECT_EQ(icon->icon()->state(), TaskIcon::State::Dead);
    EXPECT_EQ(object->taskWrapper(), icon);

    field().setPickupController(nullptr);
    if (!layer->disposed())
        layer->dispose();
}

// The golden cases of one wrapper in the layer, frame by frame of the layer's time: when the
// icon is told its task is completed and when the wrapper goes.
TEST_F(PadlockFieldTest, AWrapperTellsItsCompletionAndEndsOnTheGoldenFrames) {
    namespace golden = padlock_task_golden;
    // Never loaded: the layer holds only the wrappers made here.
    PadlockTask& task = *padlockOver("task", {{0, 0}}, 5)->tasks.front();
    for (const golden::Case& c : golden::Cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(layer().wrapperCount(), 0u);
        PadlockTaskWrapper* wrapper = &addIcon(task);
        const kestrel::DisplayObjectRef iconRoot = wrapper->icon()->root();
        for (int i = 0; i < c.count; ++i)
            wrapper->onProgress(i + 1, c.delays[i]);
        if (c.completed)
            wrapper->onCompleted();
        int told = -1;
        int gone = -1;
        if (c.leavesAfter == 0)
            wrapper->onPadlockRemoved();
        if (layer().wrapperCount() == 0)
            gone = 0;
        for (int frame = 1; frame <= 256 && gone < 0; ++frame) {
            advanceLayer(golden::Frame);
            if (frame == c.leavesAfter)
                wrapper->onPadlockRemoved();
            if (layer().wrapperCount() == 0) {
                gone = frame;
                // A completed task's wrapper goes only once the icon was told.
                if (told < 0 && c.completed)
                    told = frame;
            } else if (told < 0 && wrapper->completionReported()) {
                told = frame;
            }
        }
        EXPECT_EQ(told, c.toldAt);
        EXPECT_EQ(gone, c.goneAt);
        EXPECT_EQ(iconRoot->disposed(), gone >= 0);
        if (gone < 0) {
            // Four seconds on, an icon told its completion has shrunk away; the others stay.
            EXPECT_EQ(wrapper->icon()->state(),
                      told >= 0 ? TaskIcon::State::Dead : TaskIcon::State::Stay);
            wrapper->dispose();
            EXPECT_TRUE(iconRoot->disposed());
        }
    }
}

// A wrapper that ends during the layer's pass leaves the list and the others are still updated
// in that pass; a board reset takes every icon, also one whose completion is waiting.
TEST_F(PadlockFieldTest, TheLayerUpdatesPastAWrapperThatEndsAndGoesWithTheBoardReset) {
    ASSERT_EQ(layer().parent(), &field().content());
    PadlockTask& task = *padlockOver("task", {{0, 0}}, 5)->tasks.front();
    PadlockTaskWrapper* first = &addIcon(task);
    PadlockTaskWrapper* ending = &addIcon(task);
    PadlockTaskWrapper* last = &addIcon(task);
    EXPECT_EQ(layer().lastChild(), last->root());
    first->onProgress(1, 1.0);
    last->onProgress(1, 1.0);
    // Completed without a report, its padlock gone: it ends in its first update.
    ending->onCompleted();
    ending->onPadlockRemoved();
    ASSERT_EQ(layer().wrapperCount(), 3u);
    advanceLayer(0.25);
    EXPECT_EQ(layer().wrappers(), (std::vector<PadlockTaskWrapper*>{first, last}));
    EXPECT_DOUBLE_EQ(first->completionDelay(), 1.3 - 0.25);
    EXPECT_DOUBLE_EQ(last->completionDelay(), 1.3 - 0.25);

    // Completed and its padlock gone, waiting for its delay: the reset takes it anyway.
    last->onCompleted();
    last->onPadlockRemoved();
    const kestrel::DisplayObjectRef waiting = last->root();
    field().reset();
    EXPECT_EQ(layer().wrapperCount(), 0u);
    EXPECT_TRUE(waiting->disposed());
    EXPECT_EQ(layer().parent(), &field().content()) << "the layer itself stays";
}

// A bad delay counts as none: the completion comes 0.3 s on, not never.
TEST_F(PadlockFieldTest, ADelayThatIsNoFiniteNumberAboveZeroCountsAsNone) {
    PadlockTask& task = *padlockOver("task", {{0, 0}}, 5)->tasks.front();
    for (double delay : {std::nan(""), HUGE_VAL, -2.0}) {
        SCOPED_TRACE(delay);
        PadlockTaskWrapper* wrapper = &addIcon(task);
        wrapper->onProgress(1, delay);
        EXPECT_DOUBLE_EQ(wrapper->completionDelay(), PadlockTaskWrapper::CompletionHold);
        wrapper->dispose();
    }
    advanceLayer(0);
    EXPECT_EQ(layer().wrapperCount(), 0u);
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
