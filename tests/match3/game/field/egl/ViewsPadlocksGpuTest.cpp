// The padlock clouds' golden images on llvmpipe: the board of padlock shapes and drills
// (tests/tools/level_fixtures.py, "views-padlocks") loaded through the field harness over the
// board store, the camera on the whole board and the platform random source a fixed sequence,
// so that the clouds' decorations repeat. At rest every open padlock shows its cloud at full
// brightness with its task icon (the board's padlock task layer, advanced with each frame; the
// icon's symbols are board pictures registered under their names, its count in the store's
// digit font); the covered pair and the square reaching out of the active frame are dimmed and
// show none. Then the 3 x 3 square unlocks: frames at set times while its
// cloud breaks up from the corners towards the centre, each step leaving a single piece that
// fades and drops (the store's step effects, tests/tools/field_store_padlocks.py); and a red
// chip's pickup half way into a score-bar target; and three goal icons over the board (a count,
// a goal without a target, a reached goal). Compared
// with tests/data/views-padlocks/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them
// before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/game/TaskIconMapping.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/padlock/PadlockTaskWrapper.h"
#include "match3/game/field/padlock/PadlockView.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/ScoreBarTarget.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/drill/DrillObject.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/widget/TaskIcon.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "render/Bitmap.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-padlocks.match3";
constexpr int32_t BoardSize = 10;
constexpr double Frame = 1.0 / 60;
// The fixture's padlocks by the last digit of their guid.
std::string Guid(int digit) {
    return "1a11e6ea2e7e4f0f6e0e1c7c1fd2e0f3a0b1c2d" + std::to_string(digit);
}

// A board picture at a scale, standing in for a symbol of the match screen.
class ScaledPicture final : public kestrel::DisplayTemplate {
public:
    ScaledPicture(kestrel::DisplayTemplatePtr picture, double scale)
        : picture_(std::move(picture)), scale_(scale) {}
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef node = kestrel::DisplayObject::Make();
        kestrel::DisplayObjectRef inner = picture_->createInstance();
        inner->transform().setUniformScale(scale_);
        node->appendChild(inner.get());
        return node;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>& out) const override {
        picture_->findAtlases(out);
    }

private:
    kestrel::DisplayTemplatePtr picture_;
    double scale_;
};

// The task icons' symbols as board pictures (a chip of the task's colour, a dark cell for the
// label circle, an arrow for the infinity mark, the diamond for the check mark) and their count
// in the digit font; the padlocks' icons are made again with them.
void ShowIconsWithBoardPictures(FieldHarness& harness) {
    kestrel::DisplayCollection& display = *harness.context().display();
    const auto picture = [&display](const char* name, double scale) {
        kestrel::DisplayTemplatePtr found = display.findTemplate(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? kestrel::DisplayTemplatePtr(std::make_shared<ScaledPicture>(found, scale))
                     : display.nullTemplate();
    };
    display.addTemplate(TaskIcon::LabelCircleSymbol, picture("GameField.CellDark", 0.45));
    display.addTemplate(TaskIcon::InfinitySymbol, picture("GameField.BeltArrow", 0.35));
    display.addTemplate(TaskIcon::CheckSymbol, picture("GameField.ChipDiamond", 0.45));
    display.addTextFormat(TaskIcon::TextFormat, display.getTextFormat("Text.GameField.DrillCount"));
    ColorSet& colors = harness.engine().colors();
    for (const char* colour : {"Purple", "Blue", "Green", "Orange", "Red", "Yellow"}) {
        std::string task = colour;
        task[0] = static_cast<char>(task[0] - 'A' + 'a');
        display.addTemplate(TaskIconMapping::Find(colors, task).value(),
                            picture(("GameField.ChipRegular_" + std::string(colour)).c_str(), 1));
    }
    for (EnginePadlock* padlock : harness.engine().field().padlockManager().padlocks())
        if (PadlockObject* object = harness.field().padlocks.getPadlockObject(padlock))
            object->updateTask();
}

// One frame: the board, and the padlock task layer through the content node.
void Step(FieldHarness& harness, double dt) {
    harness.step(dt);
    kestrel::DisplayObjectUpdateList::Update(&harness.field().content(), dt);
}

class ViewsPadlocksGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(61));
        harness.loadLevel(Board);
        ShowIconsWithBoardPictures(harness);
        // Past the dimmed clouds' half second of fading and the icons' growing in.
        run(0.6);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            Step(harness, Frame);
    }
    EnginePadlock* padlock(int digit) {
        return harness.engine().field().padlockManager().findByGuid(Guid(digit));
    }
    PadlockObject* object(int digit) {
        return harness.field().padlocks.getPadlockObject(padlock(digit));
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsPadlocksGpuTest, CloudsAtRestOpenOnesLitWithIconsTheOthersDimmed) {
    ASSERT_EQ(harness.field().padlocks.objectCount(), 9u);
    struct Case {
        int digit;
        bool lit;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, true},
                          Case{6, false}, Case{7, true}, Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.digit);
        PadlockObject* cloud = object(c.digit);
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->taskWrapper() != nullptr, c.lit);
        EXPECT_DOUBLE_EQ(cloud->view()->brightness(),
                         c.lit ? 1.0 : PadlockView::InactiveBrightness);
    }
    // The drills count but for the one under a padlock.
    struct Drill {
        int32_t row;
        int32_t column;
        bool registered;
    };
    for (const Drill& d :
         {Drill{3, 5, true}, Drill{3, 8, false}, Drill{6, 7, true}, Drill{8, 6, true}}) {
        SCOPED_TRACE(::testing::Message() << d.row << ", " << d.column);
        EngineCell* cell = harness.engine().field().getAnyCell(d.row, d.column);
        ASSERT_NE(cell, nullptr);
        CoverDrillCore* core = nullptr;
        for (Cover* cover = cell->covers.top; cover && !core; cover = cover->next)
            core = dynamic_cast<CoverDrillCore*>(cover);
        ASSERT_NE(core, nullptr);
        auto* drill = dynamic_cast<DrillObject*>(harness.field().cells().getObjectMapping(*core));
        ASSERT_NE(drill, nullptr);
        EXPECT_EQ(drill->registered(), d.registered);
    }
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-padlocks/rest"));
}

TEST_F(ViewsPadlocksGpuTest, AnUnlockBreaksTheSquareUpFromTheCornersTowardsTheCentre) {
    PadlockObject* square = object(1);
    ASSERT_NE(square, nullptr);
    const EngineConstants& k = harness.engine().constants();
    const std::vector<double> steps = PadlockObject::StepTimes(k.PadlockUnlockSeq, 9);
    harness.field().padlocks.onPadlockUnlocks(padlock(1));
    // Step i comes at start + s(0) + ... + s(i - 1): the corners first, at equal distances.
    const double start = k.PadlockUnlockStartDelay / 10000.0;
    std::vector<double> stepAt;
    double at = start;
    for (double s : steps) {
        stepAt.push_back(at);
        at += s;
    }
    const auto steppedBy = [&stepAt](double t) {
        size_t n = 0;
        for (double when : stepAt)
            n += when <= t ? 1 : 0;
        return n;
    };
    // Frames 0.15 s after the first step (its cloud gone 0.1 s after it, its piece falling)
    // and after the fourth, and once every cell has gone and the destroy effect has run out.
    struct Shot {
        double at;
        const char* name;
    };
    double now = 0;
    for (const Shot& shot : {Shot{stepAt[0] + 0.15, "views-padlocks/unlock-first"},
                             Shot{stepAt[3] + 0.15, "views-padlocks/unlock-fourth"},
                             Shot{at + 0.8, "views-padlocks/unlock-done"}}) {
        SCOPED_TRACE(shot.name);
        run(shot.at - now);
        now = shot.at;
        if (shot.at < at) {
            EXPECT_GE(square->stepped(), steppedBy(shot.at - Frame));
            EXPECT_LE(square->stepped(), steppedBy(shot.at + Frame));
        }
        EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), shot.name));
    }
}

// A pickup of a red chip's picture on its way from cell (5, 5) to a score-bar target at the
// view's top right: the frame when the flight is half way through its time.
TEST_F(ViewsPadlocksGpuTest, APickupMidFlightIntoAScoreBarTarget) {
    auto layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
    layer->initialize(false);
    harness.view().appendChild(layer.get());
    ScoreBarTarget bar(100);
    harness.view().appendChild(bar.getPickupTarget());
    bar.setPosition(600, 40);
    PickupInstance::Request request;
    request.field = &harness.field();
    request.id = "Generic";
    request.score = 7;
    request.x = 5 * harness.field().constants.CellSize;
    request.y = 5 * harness.field().constants.CellSize;
    request.visual = harness.resources().display->create("GameField.ChipRegular_Red");
    PickupInstance* flight = layer->pickup(request, bar);
    ASSERT_NE(flight, nullptr);
    const double half = 0.5 * (flight->totalTime() + flight->flyDelay());
    for (int i = 0; i < 600 && flight->time() < half; ++i) {
        Step(harness, Frame);
        layer->updateGame(Frame);
    }
    EXPECT_EQ(layer->pickupCount(), 1u);
    EXPECT_EQ(bar.text(), "0/100") << "the score comes on arrival";
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-padlocks/score-flight"));
    for (int i = 0; i < 600 && layer->pickupCount() > 0; ++i) {
        Step(harness, Frame);
        layer->updateGame(Frame);
    }
    EXPECT_EQ(bar.text(), "7/100");
    layer->removeFromParent();
    layer->dispose();
    bar.dispose();
}

// Three goal icons of red chips at full size along the bottom of the view, over the board at
// rest with its padlock badges: a count (one of five: "4"), a goal without a target (the
// infinity mark) and a reached goal that stays in its list (the check mark, no label).
TEST_F(ViewsPadlocksGpuTest, GoalIconsShowACountAnInfinityMarkAndACheckOverTheBadges) {
    struct Goal {
        int32_t current;
        int32_t target;
        double x;
    };
    std::vector<std::unique_ptr<TaskIcon>> icons;
    std::vector<kestrel::DisplayObjectRef> slots;
    for (const Goal& goal : {Goal{1, 5, 170}, Goal{2, 0, 320}, Goal{3, 3, 470}}) {
        auto icon = std::make_unique<TaskIcon>(harness.context(), NullTaskInfoLayout::Instance);
        icon->initialize(harness.engine().colors(), "red", goal.current, goal.target, false, true);
        icon->setCompleted();
        icon->update(0);
        kestrel::DisplayObjectRef slot = kestrel::DisplayObject::Make();
        slot->transform().setPosition(goal.x, 590);
        slot->transform().setUniformScale(0.6);
        slot->appendChild(icon->root());
        harness.view().appendChild(slot.get());
        icons.push_back(std::move(icon));
        slots.push_back(slot);
    }
    EXPECT_EQ(icons[0]->labelText(), "4");
    EXPECT_TRUE(icons[1]->infinityShown());
    EXPECT_FALSE(icons[1]->textShown());
    EXPECT_TRUE(icons[2]->checkShown());
    EXPECT_FALSE(icons[2]->labelShown());
    PadlockObject* square = object(1);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(square->taskWrapper(), nullptr);
    EXPECT_EQ(square->taskWrapper()->icon()->state(), TaskIcon::State::Stay);
    EXPECT_EQ(square->taskWrapper()->icon()->labelText(), "3");
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-padlocks/task-icons"));
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->dispose();
        slots[i]->dispose();
    }
}

// The board's one move matches three reds: their pickups fly into the square's icon, which
// counts to 3/3 as the first arrives and completes; the engine unlocks the padlock, whose cloud
// breaks up cell by cell and plays "PadlockDestroy". Played twice from the same seed and random
// sequence: the same frames, the same effects in the same order, at the same frames.
class PadlockGameGpuTest : public ::testing::Test {
protected:
    struct Run {
        std::vector<kestrel::Bitmap> shots;
        std::vector<int> shotFrames;
        std::vector<std::string> effects;
        std::vector<std::string> counts;
    };

    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
    }
    void TearDown() override { dropLayer(); }
    void dropLayer() {
        harness.field().setPickupController(nullptr);
        if (layer && !layer->disposed()) {
            layer->removeFromParent();
            layer->dispose();
        }
        layer = {};
    }
    GameField& field() { return harness.field(); }
    PadlockObject* square() {
        return field().padlocks.getPadlockObject(
            harness.engine().field().padlockManager().findByGuid(Guid(1)));
    }
    void frame(Run& run) {
        Step(harness, Frame);
        layer->updateGame(Frame);
        for (std::string& call : harness.takeEffectCalls())
            run.effects.push_back(std::to_string(frames_) + " " + call);
        ++frames_;
    }
    void shot(Run& run) {
        run.shots.push_back(harness.drawView());
        run.shotFrames.push_back(frames_);
    }

    Run play() {
        Run run;
        frames_ = 0;
        random.emplace(SequenceRandom::Golden(61));
        dropLayer();
        layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
        layer->initialize(false);
        harness.loadGame(Board, 1);
        ShowIconsWithBoardPictures(harness);
        field().setPickupController(layer.get());
        harness.view().appendChild(layer.get());
        field().setInteractive(true);
        // The icons grow in meanwhile: their counts step only once they have.
        const auto ready = [this] {
            PadlockObject* cloud = square();
            return field().state() == GameField::StateReadyForMove && cloud &&
                   cloud->taskWrapper() &&
                   cloud->taskWrapper()->icon()->state() == TaskIcon::State::Stay;
        };
        for (int i = 0; i < 600 && !ready(); ++i)
            Step(harness, Frame);
        EXPECT_TRUE(ready());
        harness.takeEffectCalls();
        PadlockObject* cloud = square();
        EXPECT_NE(cloud, nullptr);
        if (!cloud || !cloud->taskWrapper())
            return run;
        PadlockTaskWrapper* icon = cloud->taskWrapper();
        // The icon's count; the wrapper may go once its completion has shown.
        const auto count = [icon] { return std::to_string(icon->icon()->currentValue()); };
        run.counts.push_back(count());
        Field& board = harness.engine().field();
        EXPECT_TRUE(field().handlers().moves().trySwap(*board.getActiveCell(5, 2),
                                                       *board.getActiveCell(5, 3)));
        // Mid-flight: the first frame with a flight half way.
        bool flying = false;
        for (int i = 0; i < 300 && !flying; ++i) {
            frame(run);
            for (PickupInstance* flight : layer->pickups())
                flying =
                    flying || flight->time() >= 0.5 * (flight->totalTime() + flight->flyDelay());
        }
        EXPECT_TRUE(flying);
        run.counts.push_back(count());
        shot(run);
        // The icon counts on arrival, then the cloud breaks up.
        // A flight has arrived once it is past its live state (dying out, or gone).
        const size_t flights = layer->pickupCount();
        const auto arrived = [this, flights] {
            if (layer->pickupCount() < flights)
                return true;
            for (PickupInstance* flight : layer->pickups())
                if (flight->state() != PickupInstance::StateLive)
                    return true;
            return false;
        };
        int firstArrival = -1;
        for (int i = 0; i < 300 && count() != "3"; ++i) {
            frame(run);
            if (firstArrival < 0 && arrived())
                firstArrival = frames_;
        }
        run.counts.push_back(count());
        // It counted as the first flight arrived (the icon sees the arrival in the layer's next
        // update, at most a frame on): the engine had counted the whole match when the flights
        // began, and each flight carries the task's count of that moment.
        run.counts.push_back(firstArrival >= 0 && frames_ - firstArrival <= 1
                                 ? "counted on the first arrival"
                                 : "counted " + std::to_string(frames_ - firstArrival) +
                                       " frames after the first arrival");
        for (int i = 0; i < 300 && cloud->stepped() < 4; ++i)
            frame(run);
        shot(run);
        for (int i = 0; i < 600 && cloud->state() != PadlockObject::STATE_DESTROYED; ++i)
            frame(run);
        for (int i = 0; i < 60; ++i)
            frame(run);
        shot(run);
        return run;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
    kestrel::DisplayRef<PickupController> layer;
    int frames_ = 0;
};

TEST_F(PadlockGameGpuTest, AMatchScoresIntoThePadlockWhichUnlocksTheSameWayTwice) {
    const Run first = play();
    ASSERT_EQ(first.shots.size(), 3u);
    EXPECT_EQ(first.counts,
              (std::vector<std::string>{"0", "0", "3", "counted on the first arrival"}));
    const auto played = [&first](const std::string& name) {
        for (const std::string& line : first.effects)
            if (line.find(name) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(played("PadlockUnlock(")) << ::testing::PrintToString(first.effects);
    EXPECT_TRUE(played("PadlockTileRemove("));
    EXPECT_TRUE(played("PadlockPieceDestroy("));
    EXPECT_TRUE(played("PadlockDestroy("));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(first.shots[0], "views-padlocks/game-flight"));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(first.shots[1], "views-padlocks/game-unlock"));
    EXPECT_TRUE(testsupport::MatchesFieldGolden(first.shots[2], "views-padlocks/game-done"));

    const Run second = play();
    EXPECT_EQ(second.effects, first.effects);
    EXPECT_EQ(second.counts, first.counts);
    EXPECT_EQ(second.shotFrames, first.shotFrames);
    ASSERT_EQ(second.shots.size(), first.shots.size());
    for (size_t i = 0; i < first.shots.size(); ++i)
        EXPECT_TRUE(second.shots[i].pixels == first.shots[i].pixels) << "shot " << i;
}

}  // namespace
}  // namespace match3
