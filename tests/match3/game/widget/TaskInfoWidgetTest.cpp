/*
 * Runs a goal icon widget frame by frame against a goal list, a layout with plain numbers and a
 * Lua panel that records its calls. The fixture keeps model and widget apart: add() and remove()
 * change the goal list alone, and a test then tells the widget through loadTasks() or a task
 * event. The widget's time passes through doOwnUpdate(), so states can be checked at exact frames.
 * The panel tests reuse the fixture and hand the same widget to Lua.
 */
#include "match3/game/widget/TaskInfoWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/game/widget/GameInfo.h"
#include "match3/game/widget/TaskIcon.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// Slot i of n at (100 i, 10 n), scale 1.
class RowLayout final : public ITaskInfoLayout {
public:
    double getPosition(int32_t order, int32_t total, kestrel::Point2D& out) override {
        // y depends on the total alone, so a test can read from it how many goals an icon was last
        // laid out for: 30 means three.
        out.setXY(100.0 * order, 10.0 * total);
        return 1;
    }
    void dispose() override {}
};

class TaskInfoWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.load();
        widget = kestrel::DisplayObject::Make<TaskInfoWidget>(harness.context(), layout);
    }
    void TearDown() override {
        if (!widget->disposed())
            widget->dispose();
    }

    // Puts a goal in the list without telling the widget. The reference taken here goes with the
    // list entry; remove() passes it on to `removed`.
    GoalTask* add(int32_t target = 5) {
        GoalTask* task = GoalTask::Make(TaskTypeRegistry::Get("ice"), target, 0, true);
        task->addRef();
        tasks.activeTasks.push_back(task);
        return task;
    }
    // The goal has to be in the list, since erasing at end() is undefined. It stays alive in
    // `removed` until the fixture goes, so a test can still send events for it or ask for its
    // icon.
    void remove(GoalTask* task) {
        auto& list = tasks.activeTasks;
        list.erase(std::find(list.begin(), list.end(), task));
        removed.push_back(task);
    }
    void load(int count) {
        for (int i = 0; i < count; ++i)
            add();
        // Activation comes before loading: loadTasks() on an inactive widget makes no icons.
        widget->initialize(true);
        widget->loadTasks(engine, tasks);
    }
    // Frames of 1/16 s, exact in binary, so that the state changes fall on known frames.
    void run(double seconds, double dt = 0.0625) {
        // The small margin keeps rounding from adding a frame: ten steps of 0.1 sum to
        // 0.9999999999999999, which is still below 1. A time that is no multiple of dt rounds up,
        // so run(0.1) makes two frames.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            widget->doOwnUpdate(dt);
    }
    // Each active icon's (order, target slot x, y) where it stands once the glide is over.
    std::vector<std::vector<double>> slots() const {
        std::vector<std::vector<double>> out;
        for (const auto& icon : widget->activeIcons())
            out.push_back({static_cast<double>(icon->order), icon->x(), icon->y()});
        return out;
    }

    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    RowLayout layout;
    Match3Engine engine;
    GoalTaskList tasks{engine};
    std::vector<GoalTask*> removed;
    // Declared last and so destroyed first, before the layout, engine and goal list it was given.
    kestrel::DisplayRef<TaskInfoWidget> widget;

    ~TaskInfoWidgetTest() override {
        for (GoalTask* task : removed)
            task->removeRef();
    }
};

TEST_F(TaskInfoWidgetTest, AnInactiveWidgetRemembersTheGoalsButShowsAndHearsNothing) {
    add();
    widget->initialize(false);
    widget->loadTasks(engine, tasks);
    EXPECT_FALSE(widget->loaded());
    EXPECT_TRUE(widget->activeIcons().empty());
    widget->onTaskAdded(*add());
    widget->onTaskProgress(*tasks.activeTasks[0], 0);
    EXPECT_TRUE(widget->activeIcons().empty());
    EXPECT_TRUE(widget->queuedIcons().empty());
    EXPECT_EQ(widget->firstChild(), nullptr);
}

TEST_F(TaskInfoWidgetTest, ThreeGoalsShowAtFullSizeAtOnceInSlotsZeroToTwoOfThree) {
    load(3);
    // A single frame is enough: goals present at load skip the Appear state that later arrivals go
    // through.
    widget->doOwnUpdate(1.0 / 60);
    EXPECT_EQ(slots(), (std::vector<std::vector<double>>{{1, 0, 30}, {2, 100, 30}, {3, 200, 30}}));
    for (const auto& icon : widget->activeIcons()) {
        EXPECT_EQ(icon->state(), TaskIcon::State::Stay);
        EXPECT_EQ(icon->root()->transform().scaleX(), 1);
        EXPECT_EQ(icon->root()->parent(), widget.get());
    }
}

TEST_F(TaskInfoWidgetTest, ARemovedGoalShrinksStaysInvisibleForASecondThenTheRestGlide) {
    load(3);
    run(0.125);
    GoalTask* second = tasks.activeTasks[1];
    TaskIcon* dying = widget->iconOf(*second);
    widget->onTaskRemoved(*second);
    remove(second);
    // The first frame starts the shrink; 0.4 s of it later the icon is invisible.
    run(0.4375);
    // Seven frames have run: one starts the shrink and six advance it to 0.375 s, just short of
    // 0.4. The next frame reaches 0.4375 s and ends it.
    EXPECT_EQ(dying->state(), TaskIcon::State::Die);
    run(0.0625);
    EXPECT_EQ(dying->state(), TaskIcon::State::Dead);
    EXPECT_FALSE(dying->root()->visible());
    EXPECT_EQ(widget->activeIcons().size(), 3u);
    // Fifteen frames of the one second wait leave the dead icon listed; the sixteenth completes
    // the wait and drops it.
    run(0.9375);
    EXPECT_EQ(widget->activeIcons().size(), 3u);
    run(0.0625);
    ASSERT_EQ(widget->activeIcons().size(), 2u);
    // Its goal's events find no icon any more.
    EXPECT_EQ(widget->iconOf(*second), nullptr);
    widget->onTaskProgress(*second, 0);
    run(3);
    // Both remaining icons are laid out for two. The third goal moves to slot 1 but keeps the
    // order 3 it got at load.
    EXPECT_EQ(slots(), (std::vector<std::vector<double>>{{1, 0, 20}, {3, 100, 20}}));
}

TEST_F(TaskInfoWidgetTest, AGoalAddedWhileOneDiesTakesItsSlotOnceItHasVanished) {
    load(3);
    run(0.125);
    GoalTask* second = tasks.activeTasks[1];
    widget->onTaskRemoved(*second);
    remove(second);
    GoalTask* fourth = add();
    widget->onTaskAdded(*fourth);
    ASSERT_EQ(widget->queuedIcons().size(), 1u);
    TaskIcon* arriving = widget->iconOf(*fourth);
    // With the second goal gone from the list the new one is the third of three, so two icons now
    // carry order 3.
    EXPECT_EQ(arriving->order, 3);
    run(0.4375);
    EXPECT_EQ(widget->queuedIcons().size(), 1u);
    // The newcomer enters as soon as the shrink ends, without the one second wait that follows
    // when nothing is queued.
    run(0.0625);
    ASSERT_TRUE(widget->queuedIcons().empty());
    EXPECT_EQ(widget->activeIcons()[1].get(), arriving);
    EXPECT_EQ(arriving->state(), TaskIcon::State::Appear);
    run(2);
    EXPECT_EQ(slots(), (std::vector<std::vector<double>>{{1, 0, 30}, {3, 100, 30}, {3, 200, 30}}));
}

TEST_F(TaskInfoWidgetTest, AGoalAddedWithNoneDyingIsAppendedAndAllAreLaidOutAgain) {
    load(3);
    run(0.125);
    GoalTask* fourth = add();
    widget->onTaskAdded(*fourth);
    ASSERT_EQ(widget->activeIcons().size(), 4u);
    EXPECT_EQ(widget->iconOf(*fourth)->state(), TaskIcon::State::Appear);
    run(3);
    // y is 40 for the old icons too, so they were placed again for four goals.
    EXPECT_EQ(slots(), (std::vector<std::vector<double>>{
                           {1, 0, 40}, {2, 100, 40}, {3, 200, 40}, {4, 300, 40}}));
}

TEST_F(TaskInfoWidgetTest, ALuaLayoutGivesZeroForMissingValuesAndTheIdentityWhenItFails) {
    kestrel::LuaState& lua = *harness.context().mainLua();
    const struct {
        const char* source;
        double x, y, scale;
        bool logged;
    } cases[] = {
        {"return function(slot, total) return slot * 10, total, 0.5 end", 20, 3, 0.5, false},
        {"return function(slot, total) return slot * 10, total end", 20, 3, 0, false},
        {"return function() error('broken') end", 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        lua.loadString(c.source);
        lua.call(0, 1);
        LuaTaskInfoLayout layoutOf(lua.toReference(-1));
        lua.pop();
        // Starts at values no case expects, so a layout that leaves the point untouched fails.
        kestrel::Point2D out(7, 7);
        // Slot and total reach Lua unchanged: 2 * 10 gives x 20, and the total 3 becomes y.
        EXPECT_EQ(layoutOf.getPosition(2, 3, out), c.scale) << c.source;
        EXPECT_EQ(out.x, c.x) << c.source;
        EXPECT_EQ(out.y, c.y) << c.source;
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), c.logged ? 1u : 0u) << c.source;
        if (c.logged) {
            EXPECT_EQ(errors[0].text.rfind("Lua error in lua task info layout:\n", 0), 0u);
        }
    }
}

class GameInfoTest : public TaskInfoWidgetTest {
protected:
    // Runs the source and returns the panel table it yields. The widget becomes the global `tasks`
    // first, because the source reads that name while it runs.
    std::shared_ptr<kestrel::LuaReference> panel(const std::string& source) {
        kestrel::LuaState& lua = *harness.context().mainLua();
        kestrel::LuaDisplayTypes::Push(lua, widget.get());
        lua.setGlobal("tasks");
        lua.loadString(source);
        lua.call(0, 1);
        auto ref = lua.toReference(-1);
        lua.pop();
        return ref;
    }
    std::vector<std::string> calls() {
        kestrel::LuaState& lua = *harness.context().mainLua();
        lua.getGlobal("calls");
        auto out = testsupport::FieldHarness::StringsOf(lua);
        lua.pop();
        return out;
    }
};

// The setters take varargs so that a panel passed along as a first argument would show up in the
// recorded line. tostring lets numbers and strings join alike; ipairs would stop at a nil.
constexpr const char* Panel = R"(
calls = {}
local function note(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end calls[#calls + 1] = table.concat(t, " ") end
return {
    mine = { add_score = function(s) note("mine", s) end },
    their = { add_score = function(s) note("their", s) end },
    tasks = tasks,
    set_ahead = function(...) note("ahead", ...) end,
    set_undo_status = function(...) note("undo", ...) end,
    set_moves_count = function(...) note("moves", ...) end,
}
)";

TEST_F(GameInfoTest, TellsThePanelWithTheValuesAloneAndPicksTheBarBySide) {
    GameInfo info(panel(Panel));
    info.setAhead(-2);
    info.setUndoAvailability(UndoState::Buyable, 3);
    info.setMovesCount(14);
    info.getScoreBar("mine").addScore(10);
    info.getScoreBar("their").addScore(20);
    // An unknown side falls to the other bar, as "their 30" below shows.
    info.getScoreBar("anything").addScore(30);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ahead -2", "undo buyable 3", "moves 14",
                                                 "mine 10", "their 20", "their 30"}));
    EXPECT_EQ(info.tasks(), widget.get());
    widget->initialize(true);
    add();
    info.loadTasks(engine, tasks);
    EXPECT_EQ(widget->activeIcons().size(), 1u);
    info.dispose();
}

TEST_F(GameInfoTest, APanelWithoutBarsOrTasksGetsBarsWithoutTargetAndDropsTaskEvents) {
    GameInfo info(panel("calls = {} return {}"));
    EXPECT_EQ(info.mineBar().getPickupTarget(), nullptr);
    EXPECT_EQ(info.theirBar().getPickupTarget(), nullptr);
    EXPECT_EQ(info.tasks(), nullptr);
    add();
    info.loadTasks(engine, tasks);
    info.onTaskProgress(*tasks.activeTasks[0], 0);
    // Missing panel functions are failing calls, logged with their context.
    log.lines.clear();
    info.setMovesCount(3);
    info.setAhead(1);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text.rfind("Lua error in set moves count on game info:\n", 0), 0u);
    EXPECT_EQ(errors[1].text.rfind("Lua error in set ahead on game info:\n", 0), 0u);
}

TEST_F(GameInfoTest, TasksOfAnotherTypeAreRefused) {
    // A missing field is accepted, but one of the wrong type fails the constructor, before an
    // event can reach it.
    EXPECT_ANY_THROW(GameInfo(panel("return { tasks = 5 }")));
    EXPECT_ANY_THROW(GameInfo(panel("return { mine = 5 }")));
}

}  // namespace
}  // namespace match3
