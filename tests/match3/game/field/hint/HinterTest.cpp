// The hint scheduler of a field: its frame log over scripted waits against the independent
// model of its cycle (tests/tools/hint_cycle_model.py), and its calls outside the cycle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintType.h"
#include "match3/game/field/hint/HintBoard.h"
#include "match3/game/field/hint/Hinter.h"
#include "random/JavaLCG.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using Lines = std::vector<std::string>;
using testsupport::HintBoard;

// Seconds in each scripted frame. The golden logs hold one line per frame with the remaining delay
// in it, so another step would change nearly the whole comparison.
constexpr double Dt = 0.05;

// Three columns of three cells, no match on the board.
constexpr const char* Board = R"(
    a b c
    b c a
    c a b
)";

// The golden logs, by scenario.
std::map<std::string, Lines> Golden() {
    // The key is the text after "scenario ", which is nine characters long, and the lines up to
    // the next such header form its log. Lines ahead of the first header are dropped. The pointer
    // into the map stays valid while more scenarios are added, because std::map does not move its
    // elements.
    std::map<std::string, Lines> logs;
    std::ifstream in(GEMVALE_TEST_DATA "/hint_cycle.txt");
    std::string line;
    Lines* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("scenario ", 0) == 0)
            current = &logs[line.substr(9)];
        else if (current)
            current->push_back(line);
    }
    // A file that cannot be opened gives an empty map, which the test's check of the scenario
    // count turns into a failure.
    return logs;
}

// The same table as the model's.
struct Scenario {
    const char* name;
    int32_t everyNthTurn;
    int32_t secondaryPath;
    bool secondTurn;
    int32_t roomTurn;
    // At most 2, the number of cells RunScenario has for diamonds.
    int32_t goalPieces;
    bool gravity;
    const HintType* request;
    bool interactive;
    int frames;
    // Keyed by frame index; the actions run in list order before that frame's update. At 0.05 s a
    // frame, an entry at 12 acts after 0.6 s of updates.
    std::map<int, Lines> actions;
};

// Tells providers apart by address, so anything that is neither null, the goal hint nor the move
// hint is reported as gravity.
const char* NameOf(Hinter& hinter, const IHintProvider* provider) {
    if (!provider)
        return "-";
    if (provider == &hinter.goalHint)
        return "goal";
    if (provider == &hinter.moveHint)
        return "move";
    return "gravity";
}

// Sets up a fresh board, then logs one line per frame plus a "do" line for each action. The main
// loop scenario, with 260 frames and two actions, gives 262 lines.
Lines RunScenario(const Scenario& s) {
    HintBoard board(Board);
    board.constants().GoalHintEveryNthTurn = s.everyNthTurn;
    board.constants().MoveHintsSecondaryPath = s.secondaryPath;
    if (s.secondTurn)
        board.nextTurn();
    // Set after the optional extra turn, so the scenario's value is the one in force when the
    // frames start.
    board.engine().roomTurn = s.roomTurn;
    // Diamonds are tracked even when none are placed, so a scenario with zero goal pieces has a
    // goal but nothing on the board to point at.
    board.trackGoals({"diamond"});
    const int32_t diamonds[][2] = {{1, 1}, {2, 0}};
    for (int32_t i = 0; i < s.goalPieces; ++i)
        board.placeDiamond(diamonds[i][0], diamonds[i][1]);
    if (s.gravity)
        board.setGravityMode(GravityHintMode::Always);
    Hinter& hinter = board.hinter();
    board.field().setInteractive(s.interactive);
    hinter.setAllowHints(true);
    // The request is held by both the engine's hint configuration and the scheduler, so both are
    // set here and both are cleared by "request none".
    board.engine().hint().hintRequest = s.request;
    hinter.requestHint(s.request);
    Lines log;
    for (int frame = 0; frame < s.frames; ++frame) {
        auto due = s.actions.find(frame);
        for (const std::string& action : due == s.actions.end() ? Lines{} : due->second) {
            log.push_back("do " + action);
            if (action == "discard") {
                hinter.discard();
            } else if (action == "request none") {
                board.engine().hint().hintRequest = nullptr;
                hinter.requestHint(nullptr);
            } else if (action == "forbid") {
                hinter.setAllowHints(false);
            } else if (action == "allow") {
                hinter.setAllowHints(true);
            } else if (action == "skip") {
                hinter.skipTutorial();
            }
        }
        // Read before the frame because the update may change all three; the start mark below
        // compares them with the values afterwards.
        const IHintProvider* before = hinter.currentHinter();
        const double delayBefore = hinter.delay();
        const bool shownBefore = hinter.anyHintAlreadyShown();
        board.frame(Dt);
        // A hint counts as started when its provider was waiting with a delay of zero or more and
        // the frame either left the delay negative or moved on to another provider. The second
        // case catches a start that is over within a single frame.
        const bool started =
            before && delayBefore >= 0 && (hinter.currentHinter() != before || hinter.delay() < 0);
        char line[128];
        // The delay is rounded to four decimals so that logs can be compared as text. The last
        // column says "first" or "next" by whether a hint had been shown before this frame.
        std::snprintf(line, sizeof line, "%d %d %s %d %.4f %d %s", frame, hinter.state(),
                      NameOf(hinter, hinter.currentHinter()), hinter.anyHintAlreadyShown(),
                      hinter.delay(), hinter.asyncIndex(),
                      started ? (shownBefore ? "next" : "first") : "-");
        log.push_back(line);
    }
    return log;
}

TEST(HinterTest, TheCycleOverScriptedWaitsFollowsTheModel) {
    const std::map<std::string, Lines> golden = Golden();
    const Scenario scenarios[] = {
        {"first_turn_gravity", 2, 1, false, 0, 2, true, nullptr, true, 160, {}},
        {"qualifying_turn_without_goals", 2, 1, false, 0, 0, false, nullptr, true, 120, {}},
        {"main_loop",
         0,
         1,
         false,
         1,
         2,
         false,
         nullptr,
         true,
         260,
         {{150, {"discard", "request none"}}}},
        {"requested_goal_and_booster",
         2,
         1,
         true,
         1,
         2,
         false,
         &HintType::Goal,
         true,
         160,
         {{12, {"forbid"}}, {20, {"allow"}}, {70, {"forbid"}}, {75, {"allow"}}}},
        {"forced_move_and_skip",
         2,
         1,
         true,
         1,
         0,
         false,
         &HintType::ForcedMove,
         true,
         140,
         {{40, {"skip"}}, {100, {"skip"}}}},
        {"secondary_path_zero", 2, 0, false, 1, 0, false, nullptr, true, 30, {}},
        {"not_interactive", 2, 1, false, 0, 2, true, &HintType::Goal, false, 20, {}},
    };
    // Equal counts here and the lookup of each name below together make sure that neither the
    // table nor the golden file has a scenario the other lacks.
    ASSERT_EQ(golden.size(), std::size(scenarios));
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(golden.count(s.name), 1u);
        const Lines& expected = golden.at(s.name);
        const Lines actual = RunScenario(s);
        ASSERT_EQ(actual.size(), expected.size());
        // Stops at the first differing line, since later frames build on the state of earlier
        // ones.
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "line " << i;
    }
}

TEST(HinterTest, ADiscardReseedsFromTheEngineWithoutDrawingFromIt) {
    HintBoard board(Board);
    // Taken before the discard, to show at the end that reseeding reads the engine's generator
    // without advancing it.
    const std::string engineState = board.engine().rng().stateToString();
    board.hinter().discard();
    kestrel::JavaLCG expected;
    expected.scrambleFrom(board.engine().rng().rng());
    EXPECT_EQ(board.hinter().rng().stateToString(), expected.stateToString());
    EXPECT_EQ(board.engine().rng().stateToString(), engineState);
    // The same engine state gives the same hints.
    board.hinter().rng().next(32);
    // The draw above moved the scheduler's generator on; a second discard must bring it back to
    // the same state.
    board.hinter().discard();
    EXPECT_EQ(board.hinter().rng().stateToString(), expected.stateToString());
}

TEST(HinterTest, OffThePlayersFieldOnlyAResetActs) {
    HintBoard board(Board);
    Hinter& hinter = board.hinter();
    hinter.setAllowHints(true);
    // 30 frames make 1.5 s, enough for the move hint to become current.
    for (int i = 0; i < 30; ++i)
        board.frame(Dt);
    ASSERT_EQ(hinter.currentHinter(), &hinter.moveHint);
    // Losing interactivity does not itself drop the current provider.
    board.field().setInteractive(false);
    EXPECT_EQ(hinter.currentHinter(), &hinter.moveHint);
    hinter.requestHint(&HintType::Move);
    const std::string seed = hinter.rng().stateToString();
    // On an interactive field a discard reseeds the generator; here it must leave both the
    // generator and the initialized flag alone.
    hinter.discard();
    EXPECT_TRUE(hinter.initialized());
    EXPECT_EQ(hinter.rng().stateToString(), seed);
    hinter.reset();
    EXPECT_EQ(hinter.requestedHint(), nullptr);
    EXPECT_TRUE(hinter.initialized());
}

TEST(HinterTest, SkipsReachTheMoveHintOnlyAndADisposedSchedulerDoesNothing) {
    HintBoard board(Board);
    board.trackGoals({"diamond"});
    board.placeDiamond(0, 0);
    Hinter& hinter = board.hinter();
    hinter.setAllowHints(true);
    hinter.requestHint(&HintType::Goal);
    board.frame(Dt);
    ASSERT_EQ(hinter.currentHinter(), &hinter.goalHint);
    // With the goal hint current, a skip must not end it or move the cycle on.
    hinter.skipTutorial();
    board.frame(Dt);
    EXPECT_EQ(hinter.currentHinter(), &hinter.goalHint);
    // After disposal the update, discard and reset must all leave the current provider as it was.
    hinter.dispose();
    hinter.update(Dt);
    hinter.discard();
    hinter.reset();
    EXPECT_EQ(hinter.currentHinter(), &hinter.goalHint);
}

// Nothing here updates the scheduler directly: it is only read, while the harness steps a loaded
// level and the presenter drives it.
TEST(HinterTest, ThePresenterRunsTheSchedulerWhileItWaitsForAMove) {
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/../../data/levels/demo.match3", 1);
    harness.field().setInteractive(true);
    Hinter& hinter = harness.field().hinter;
    ASSERT_TRUE(harness.stepUntil([&] { return hinter.currentHinter() != nullptr; }));
    EXPECT_TRUE(hinter.allowHints());
    EXPECT_TRUE(hinter.initialized());
    // A move ends the wait.
    ASSERT_TRUE(harness.submitBestMove());
    // One frame after the move is enough for the scheduler to be uninitialized and without a
    // provider.
    harness.step(1.0 / 60);
    EXPECT_FALSE(hinter.initialized());
    EXPECT_EQ(hinter.currentHinter(), nullptr);
}

}  // namespace
}  // namespace match3
