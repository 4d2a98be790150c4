/*
 * Drives the widget that shows a match board through its whole life, along with the screen context
 * that supplies it and the updater that passes time on. The fixture loads the harness, gives the
 * screen a source of constants and prepares it, in that order, because a widget's engine takes the
 * constants the screen holds when the widget is made. A play copies a level into the widget and
 * starts the presenter's engine, and updates then advance it at 1.25 times the time handed in. The
 * tests go on to replay on the same presenter, recover from a refused level, destruct the widget
 * and prepare the screen again. The last two tests do without the fixture.
 */
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/widget/GameFieldWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/Error.h"
#include "fx/combinators/fxb.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/play/PlayFiles.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// Reads the tree's engine configuration anew on every read, as a game model does after each
// reset, and counts the reads.
class CountingConstants final : public IEngineConstantsSource {
public:
    // Each call returns a separate record, so comparing addresses tells which preparation an
    // engine took its constants from.
    std::shared_ptr<const EngineConstants> engine_constants() override {
        ++reads;
        return PlayFiles::ReadConstants(testsupport::FieldHarness::ConstantsFile);
    }
    int reads = 0;
};

// GEMVALE_TEST_DATA has to be a string literal, as the path is joined to it by literal
// concatenation.
constexpr const char* PlayLevel = GEMVALE_TEST_DATA "/levels/field-play.match3";

// Members are destroyed in reverse order of declaration: the widgets go first, then the harness
// they were made with, and last the constants source its screen points to. Keep `constants` above
// `harness`, and `harness` above the widgets.
class GameFieldWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.load();
        // The source must be set before prepare(), which throws without one.
        harness.screen().setConstantsSource(&constants);
        harness.screen().prepare();
        level.level = PlayFiles::ReadLevel(PlayLevel);
        // The tests that look at the copied level expect this seed, 7.
        level.seed = 7;
    }
    void TearDown() override {
        // A test may make one widget, both or none, and may have disposed one itself, so both
        // conditions are needed. This runs while the harness still exists.
        for (auto* w : {&widget, &other})
            if (*w && !(*w)->disposed())
                (*w)->dispose();
    }

    // Works only after the screen has been prepared. `primary` chooses the side and with it the
    // widget's name.
    kestrel::DisplayRef<GameFieldWidget> make(bool primary = true) {
        return kestrel::DisplayObject::Make<GameFieldWidget>(harness.context(), harness.screen(),
                                                             GameFieldCallback(), primary);
    }
    void play(GameFieldWidget& on, const LevelInstance& instance) {
        // The `false` is the tutorial flag, which the presenter reports through isTutorial().
        on.playLevel(instance, false, EnginePresetRegistry::Default(), environment,
                     Match3PlayConfig::Default);
    }

    CountingConstants constants;
    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    LevelInstance level;
    Match3Environment environment;
    kestrel::DisplayRef<GameFieldWidget> widget;
    kestrel::DisplayRef<GameFieldWidget> other;
};

TEST_F(GameFieldWidgetTest, NamesTheFieldByItsSideAndShowsThePresenterViewAsItsOnlyChild) {
    widget = make(true);
    other = make(false);
    EXPECT_EQ(widget->name(), "primary_field");
    EXPECT_EQ(other->name(), "secondary_field");
    EXPECT_TRUE(widget->primary());
    EXPECT_FALSE(other->primary());
    EXPECT_TRUE(widget->presenter().isPrimary());
    EXPECT_FALSE(other->presenter().isPrimary());
    ASSERT_NE(widget->firstChild(), nullptr);
    EXPECT_EQ(widget->firstChild(), widget->presenter().view.get());
    // First and last child being the same node means that it is the only one.
    EXPECT_EQ(widget->firstChild(), widget->lastChild());
    EXPECT_FALSE(widget->playing());
}

// A screen narrower than the columns beside the board leaves its block a negative width.
TEST_F(GameFieldWidgetTest, ABlockNarrowerThanNothingShowsTheBoardAtNoSize) {
    widget = make();
    play(*widget, level);
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    root->appendChild(widget.get());
    auto block = std::make_shared<kestrel::FixedBlock>(root.get());
    widget->assignBlock(block);
    struct Case {
        double right, bottom;
        double width, height;
    };
    // Each axis is limited by itself: a right edge of -24 gives width 0 but leaves the height at
    // 300. The last case shows that a usable size comes back after the two empty ones.
    for (const Case c : {Case{-24, 300, 0, 300}, Case{200, -1, 200, 0}, Case{320, 240, 320, 240}}) {
        SCOPED_TRACE(c.right);
        block->setRight(c.right);
        block->setBottom(c.bottom);
        // A step of 0 seconds brings the new block size to the view without moving the game on.
        EXPECT_NO_THROW(kestrel::DisplayObjectUpdateList::Update(root.get(), 0));
        const GameFieldView& view = *widget->presenter().view;
        EXPECT_EQ(view.widgetWidth(), c.width);
        EXPECT_EQ(view.widgetHeight(), c.height);
    }
    // `root` is local to this test, so the widget leaves it here and is disposed alone in
    // TearDown.
    widget->removeFromParent();
}

// The kind is compared exactly. A capital letter, a trailing space, an empty string and no kind at
// all each make a secondary widget.
TEST_F(GameFieldWidgetTest, OnlyTheKindPrimaryMakesAPrimaryWidget) {
    const struct {
        std::optional<std::string> kind;
        bool primary;
    } cases[] = {{"primary", true}, {"secondary", false}, {std::nullopt, false},
                 {"", false},       {"Primary", false},   {"primary ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameFieldWidget::IsPrimaryKind(c.kind), c.primary) << c.kind.value_or("none");
}

TEST_F(GameFieldWidgetTest, PlayingAdvancesThePresenterAtGameSpeedAndHoldingStopsTheGame) {
    widget = make();
    play(*widget, level);
    GameField& field = widget->presenter();
    widget->setPlaying(true);
    // Let the start-up run, then measure single frames.
    for (int i = 0; i < 120; ++i)
        widget->updateGame(1.0 / 60);
    double phase = field.clock().beltPhase();
    // The widget multiplies the step by 1.25, so 0.016 s becomes 0.02 s of game time and the belt
    // phase grows by 0.3 * 0.02 = 0.006.
    widget->updateGame(0.016);
    // The belt moves 0.3 of its length per second of game time: 0.02 s here.
    EXPECT_NEAR(field.clock().beltPhase() - phase, 0.3 * 0.02, 1e-12);

    // Updates keep arriving while the game is held, but the belt, the engine's tick and its turn
    // must not move at all, hence the exact comparisons.
    widget->setPlaying(false);
    phase = field.clock().beltPhase();
    const int32_t tick = field.requireEngine().timestamp();
    const int32_t turn = field.requireEngine().turn();
    for (int i = 0; i < 30; ++i)
        widget->updateGame(1.0 / 60);
    EXPECT_EQ(field.clock().beltPhase(), phase);
    EXPECT_EQ(field.requireEngine().timestamp(), tick);
    EXPECT_EQ(field.requireEngine().turn(), turn);

    widget->setPlaying(true);
    widget->updateGame(0.016);
    // The phase is measured from where it was held, so the half second of updates in between must
    // not be made up for on resuming.
    EXPECT_NEAR(field.clock().beltPhase() - phase, 0.3 * 0.02, 1e-12);
    // One short frame need not complete an engine tick, so an unchanged timestamp is accepted too.
    EXPECT_GE(field.requireEngine().timestamp(), tick);
}

TEST_F(GameFieldWidgetTest, TheWidgetsOwnUpdateRunsAtGameSpeed) {
    widget = make();
    // The widget's list runs its animations with dt × 1.25: a wait of 1.25 s ends after 1 s.
    bool ended = false;
    widget->runFX(nullptr, kestrel::fxb::seq(kestrel::fxb::wait(1.25),
                                             kestrel::fxb::exec([&ended](bool) { ended = true; })));
    // 59 frames give 59 / 60 * 1.25, about 1.229 s, which is short of the wait. The 60th reaches
    // 1.25 s, and the extra nanosecond keeps rounding in the sum from leaving it just below.
    for (int i = 0; i < 59; ++i)
        widget->doOwnUpdate(1.0 / 60);
    EXPECT_FALSE(ended);
    widget->doOwnUpdate(1.0 / 60 + 1e-9);
    EXPECT_TRUE(ended);
}

TEST_F(GameFieldWidgetTest, APlayCopiesTheLevelAndLogsItsOptions) {
    widget = make();
    Match3PlayConfig config;
    config.allowNonBlockingMoves = true;
    widget->playLevel(level, true, EnginePresetRegistry::Default(), environment, config);
    const LevelInstance& copy = widget->getCurrentLevel();
    ASSERT_TRUE(copy.level);
    // The copy owns a Level of its own. Raising the original's limit and changing its seed
    // afterwards must therefore leave the widget's values alone, or a caller reusing its instance
    // would alter a running game.
    EXPECT_NE(copy.level.get(), level.level.get());
    EXPECT_EQ(copy.seed, 7);
    const int32_t limit = copy.level->info.limit;
    level.level->info.limit = limit + 5;
    level.seed = 8;
    EXPECT_EQ(widget->getCurrentLevel().level->info.limit, limit);
    EXPECT_EQ(widget->getCurrentLevel().seed, 7);
    EXPECT_TRUE(widget->presenter().isTutorial());
    EXPECT_TRUE(widget->presenter().config().allowNonBlockingMoves);
    // The log may hold other lines as well, so the expected one is searched for by sender and
    // text.
    bool logged = false;
    for (const auto& line : log.lines)
        logged |= line.sender == "match3widget" &&
                  line.text == "Starting match3 game with nonblocking=true";
    EXPECT_TRUE(logged);
}

TEST_F(GameFieldWidgetTest, ASecondPlayStartsOnTheSamePresenterWithNothingOfTheFirstLeft) {
    widget = make();
    play(*widget, level);
    // These addresses are kept to show that the second play reuses the presenter and the engine
    // and does not replace them.
    GameField* field = &widget->presenter();
    Match3Engine* engine = &field->requireEngine();
    const size_t objects = field->objectCount();
    ASSERT_GT(objects, 0u);
    widget->setPlaying(true);
    for (int i = 0; i < 60; ++i)
        widget->updateGame(1.0 / 60);
    // This time as the screen controller plays it.
    IGameFieldWidget& side = *widget;
    side.playLevel(*level.level, 9, false, EnginePresetRegistry::Default(), environment,
                   Match3PlayConfig::Default);
    EXPECT_EQ(widget->getCurrentLevel().seed, 9);
    EXPECT_EQ(&widget->presenter(), field);
    EXPECT_EQ(&field->requireEngine(), engine);
    // Objects left over from the first play would raise this count. The timestamp back at 0 shows
    // that the engine, which ran for 60 frames, started over.
    EXPECT_EQ(field->objectCount(), objects);
    EXPECT_EQ(field->requireEngine().timestamp(), 0);
}

TEST_F(GameFieldWidgetTest, AnEngineErrorInAPlayPropagatesAndLeavesThePresenterReset) {
    widget = make();
    play(*widget, level);
    ASSERT_GT(widget->presenter().objectCount(), 0u);
    LevelInstance broken;
    // The goal is added to a deep copy, so `level` stays playable for the replay at the end.
    broken.copyFrom(level);
    // A goal that could never be reached: the engine refuses the level.
    broken.level->info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find("ice"), -3));
    try {
        play(*widget, broken);
        FAIL() << "a level with a negative goal played";
    } catch (const kestrel::Error& e) {
        EXPECT_NE(std::string(e.what()).find("a goal count must be 0 or more"), std::string::npos)
            << e.what();
    }
    // The board of the earlier play is gone as well: a refused level leaves no objects rather than
    // the previous ones.
    EXPECT_EQ(widget->presenter().objectCount(), 0u);
    // The widget plays again afterwards.
    play(*widget, level);
    EXPECT_GT(widget->presenter().objectCount(), 0u);
}

TEST_F(GameFieldWidgetTest, DestructReleasesTheBoardOnceAndRefusesLaterUse) {
    widget = make();
    play(*widget, level);
    widget->destruct();
    EXPECT_TRUE(widget->destructed());
    EXPECT_EQ(widget->gameField(), nullptr);
    EXPECT_EQ(widget->firstChild(), nullptr);
    // A second destruct must do nothing. The flag, the missing field and the missing child were
    // all settled by the first.
    widget->destruct();
    try {
        widget->updateGame(0.016);
        FAIL() << "a destructed widget updated";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "updateGame on a destructed field widget");
    }
    // Disposing is still allowed after a destruct, and TearDown then skips the widget.
    widget->dispose();
    EXPECT_TRUE(widget->disposed());
}

TEST_F(GameFieldWidgetTest, PrepareInitialisesTheResourcesOnceAndTakesTheConstantsEachTime) {
    GameScreenContext& screen = harness.screen();
    GameFieldResources* resources = &screen.getResources();
    const EngineConstants* first = screen.getEngineConstants().get();
    // The one read so far comes from the prepare() in SetUp; making widgets does not read the
    // source.
    EXPECT_EQ(constants.reads, 1);
    widget = make();
    EXPECT_EQ(&widget->presenter().requireEngine().constants(), first);
    screen.prepare();
    EXPECT_EQ(constants.reads, 2);
    // Preparing again renews only the constants; the resources remain the same object.
    EXPECT_EQ(&screen.getResources(), resources);
    EXPECT_NE(screen.getEngineConstants().get(), first);
    // A widget made after takes the new record; the earlier one keeps reading its own.
    other = make(false);
    EXPECT_EQ(&other->presenter().requireEngine().constants(), screen.getEngineConstants().get());
}

// The match advances once a walk, at the updater's place, with the rates above it applied,
// and not while the updater is hidden.
TEST(GameScreenUpdater, HandsTheWalksTimeToTheControllerOnlyWhileShown) {
    // Notes every step it is handed, so the final comparison checks both how many calls came and
    // how long each was.
    struct Counting final : IGameScreenUpdate {
        void updateGame(double dt) override { steps.push_back(dt); }
        std::vector<double> steps;
    } controller;
    kestrel::DisplayObjectRef scene = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef layer = kestrel::DisplayObject::Make();
    // The rate scales the time of everything below the layer, so a walk of 0.016 s reaches the
    // updater as 0.032 s.
    layer->setUpdateRate(2);
    scene->appendChild(layer.get());
    auto updater = kestrel::DisplayObject::Make<GameScreenUpdater>(controller);
    layer->appendChild(updater.get());
    kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
    updater->setVisible(false);
    kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
    // Shown again before it is detached, so that the third walk tests the removal alone. Of the
    // three walks only the first may leave a step.
    updater->setVisible(true);
    updater->removeFromParent();
    kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
    EXPECT_EQ(controller.steps, (std::vector<double>{0.032}));
    scene->dispose();
    // The updater is no longer below the scene, so disposing the scene does not reach it.
    updater->dispose();
}

TEST(GameScreenContextConstants, WithoutASourcePrepareRefusesNamingWhatIsMissing) {
    // The harness is loaded but gets no constants source, the one step of the fixture's set-up
    // that is left out here.
    testsupport::FieldHarness harness;
    harness.load();
    try {
        harness.screen().prepare();
        FAIL() << "prepared without engine constants";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "the match screen has no source of engine constants");
    }
}

}  // namespace
}  // namespace match3
