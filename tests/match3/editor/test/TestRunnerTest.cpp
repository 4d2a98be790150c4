/*
 * Plays real games with the bot on small sample levels and checks what the runner records about
 * each one. A run takes a level, plays it on seeds counted from 1, reports every game to an
 * optional progress callback and gathers the records into a table. Some tests set a level and play
 * a single game instead, so they can look at the runner's listener, environment and engine
 * afterwards. The expected numbers depend on the bot, the engine and the seeds together, so a
 * change in how games play out can move them.
 */
#include "match3/editor/test/TestRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "match3/editor/test/TestResultFile.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/LevelTask.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/generator/Generator.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"
#include "support/TempFolder.h"

using namespace match3;
namespace fs = std::filesystem;

namespace {

TestRunner makeRunner() {
    return TestRunner(match3::testing::gameConstants(), EnginePresetRegistry::Default());
}

// The empty path means no results file is written, so the table is the only outcome to compare.
std::string table(TestRunner& runner, std::unique_ptr<Level> level, int32_t runs) {
    runner.runs = runs;
    return runner.run("", std::move(level), nullptr).toCSV();
}

// Generators without weight drop chips of one colour for ever, so every fall matches again.
void dropOneColourForEver(Level& level) {
    for (size_t i = 0; i < level.field.generators.count(); ++i) {
        Generator& generator = *level.field.generators.at(i);
        generator.setUseDefaults(false);
        generator.resetWeightsToZero();
    }
}

}  // namespace

// A 9 x 9 board with 40 red chips to clear: with 25 moves the bot wins outright, with 30 on
// seed 2 it needs the first pack, with 3 it loses after both.
TEST(TestRunnerTest, BoughtPacksAndShortfallsAreRecordedWhenTheMovesRunOut) {
    TestRunner runner(match3::testing::gameConstants(), EnginePresetRegistry::Default());
    struct Case {
        int32_t moves;
        int32_t seed;
        bool win;
        int32_t movesLeft;
        int32_t bought;
        int32_t deltaGoal;
        int32_t deltaBuy3;
        int32_t deltaBuy8;
        int32_t score;
    };
    // In the last row the shortfall is taken three times: 40 when the level's own moves are gone,
    // 33 after the first pack and 23 after the second. The final score is therefore 40 - 23 = 17.
    // In the second row one chip was missing when the moves ran out, and the first pack was
    // enough.
    const Case cases[] = {
        {25, 1, true, 5, 0, 0, 0, 0, 40},
        {30, 2, true, -2, 1, 1, 0, 0, 40},
        {3, 1, false, -10, 2, 40, 33, 23, 17},
    };
    for (const Case& c : cases) {
        runner.setLevel(SampleLevels::Square(9, c.moves));
        // The seed also serves as the number of the game, which is why runsDone equals it below.
        // The 7 is only passed through as the total.
        const TestRunResult r = runner.playGame(c.seed, 7);
        const std::string where =
            std::to_string(c.moves) + " moves, seed " + std::to_string(c.seed);
        EXPECT_EQ(r.win, c.win) << where;
        EXPECT_EQ(r.movesLeft, c.movesLeft) << where;
        EXPECT_EQ(r.movesBought, c.bought) << where;
        EXPECT_EQ(r.deltaGoal, c.deltaGoal) << where;
        EXPECT_EQ(r.deltaBuy3, c.deltaBuy3) << where;
        EXPECT_EQ(r.deltaBuy8, c.deltaBuy8) << where;
        EXPECT_EQ(r.score, c.score) << where;
        EXPECT_EQ(r.scoreSplash, c.score) << where;
        EXPECT_EQ(r.seed, c.seed);
        EXPECT_EQ(r.runsDone, c.seed);
        EXPECT_EQ(r.runsTotal, 7);
        // The first pack adds 3 moves and the second 5 more, so the extra moves stand at 0, 3 or
        // 8.
        EXPECT_EQ(runner.listener().extraMoves, c.bought == 0 ? 0 : c.bought == 1 ? 3 : 8);
        EXPECT_TRUE(runner.environment().allowBuyMoves);
        EXPECT_FALSE(runner.environment().allowValeSplash);
        EXPECT_TRUE(runner.environment().allowFinish);
        if (c.win) {
            // Bought moves are taken off what is left: seed 2 ends with 1 move on the engine after
            // a pack of 3, recorded as 1 - 3 = -2. A negative value on a won game thus means that
            // it needed a pack.
            EXPECT_EQ(r.movesLeft, runner.engine().movesLeft - runner.listener().extraMoves);
        } else {
            EXPECT_EQ(r.deltaBuy8, 40 - r.scoreSplash) << "the last shortfall is the final one";
        }
    }
}

TEST(TestRunnerTest, AVersusLevelBuysNothingAndIsNeverWon) {
    auto level = SampleLevels::Square(9, 6);
    // A first task with a count of zero is what turns this board into a versus level; the same
    // board with its count untouched is not one.
    level->info.tasks()[0].count = 0;
    ASSERT_TRUE(TestRunner::IsVersus(*level));
    ASSERT_FALSE(TestRunner::IsVersus(*SampleLevels::Square(9, 6)));
    TestRunner runner = makeRunner();
    runner.runs = 5;
    const TestResults results = runner.run("", std::move(level), nullptr);
    EXPECT_FALSE(runner.environment().allowBuyMoves);
    EXPECT_TRUE(runner.environment().allowValeSplash);
    EXPECT_FALSE(runner.environment().allowFinish);
    ASSERT_EQ(results.results.size(), 5u);
    for (const TestRunResult& r : results.results) {
        EXPECT_FALSE(r.win);
        // A game that is not won records -10 here, whatever the engine had left.
        EXPECT_EQ(r.movesLeft, -10);
        EXPECT_EQ(r.movesBought, 0);
    }
}

TEST(TestRunnerTest, TheSameLevelGivesTheSameTableTwice) {
    TestRunner runner = makeRunner();
    const std::string first = table(runner, SampleLevels::Growth(), 12);
    // The same runner is used again, so a random state or counter carried over from the first run
    // would change the table.
    EXPECT_EQ(table(runner, SampleLevels::Growth(), 12), first);
    TestRunner other = makeRunner();
    EXPECT_EQ(table(other, SampleLevels::Growth(), 12), first) << "and on a fresh runner";
}

TEST(TestRunnerTest, GrowthIsCountedBeforeTheFirstPackOnly) {
    TestRunner runner = makeRunner();
    runner.runs = 6;
    const TestResults results = runner.run("", SampleLevels::Growth(), nullptr);
    // The four kinds are added up because the test only needs some growth, not a particular kind.
    int32_t grown = 0;
    for (const TestRunResult& r : results.results)
        grown += r.chocolateGrown + r.hotlavaGrown + r.grassGrown + r.gumGrown;
    EXPECT_GT(grown, 0) << "the growth level grows";

    // The listener is driven by hand here, so the counts can be checked without a game that
    // happens to grow.
    TestListener listener;
    listener.reset(runner.engine());
    listener.onChocolateGrowBegin(nullptr, nullptr);
    listener.onGumCoverGrowBegin(nullptr, nullptr);
    listener.onGumTileGrowBegin(nullptr, nullptr);
    // From this point a pack counts as bought, so the two calls that follow must leave chocolate
    // at 1 and hot lava at 0.
    listener.boughtMoves = 1;
    listener.onChocolateGrowBegin(nullptr, nullptr);
    listener.onHotlavaGrowBegin(nullptr, nullptr);
    EXPECT_EQ(listener.chocolateGrown, 1);
    EXPECT_EQ(listener.gumGrown, 2) << "gum covers and gum tiles count together";
    EXPECT_EQ(listener.hotlavaGrown, 0);
}

TEST(TestRunnerTest, ACtrlKeyHeldPlaysAThousandGamesAndFalseFromProgressStops) {
    TestRunner runner = makeRunner();
    runner.ctrlHeld = [] { return true; };
    int32_t calls = 0;
    // The callback runs after a game and its answer decides about the next one: the first call
    // returns true, the second false, and the game that ended the test stays in the table.
    const TestResults results =
        runner.run("", SampleLevels::Plain(), [&](const TestRunResult&) { return ++calls < 2; });
    ASSERT_EQ(results.results.size(), 2u);
    EXPECT_EQ(results.results[0].runsTotal, 1000);

    runner.ctrlHeld = [] { return false; };
    const TestResults one =
        runner.run("", SampleLevels::Plain(), [](const TestRunResult&) { return false; });
    ASSERT_EQ(one.results.size(), 1u);
    // Without the key and with runs left at its default, the planned total is 100, even though the
    // test stopped after one game.
    EXPECT_EQ(one.results[0].runsTotal, 100);
}

TEST(TestRunnerTest, ATestInsideTheProjectLevelsWritesItsFileUnderQA) {
    const fs::path root = kestrel::testsupport::MakeTempFolder("qa-runner");
    fs::create_directories(root / "data" / "levels");
    const fs::path level = root / "data" / "levels" / "plain.match3";
    std::ofstream(level) << "{}";
    TestRunner runner = makeRunner();
    runner.projectFolder = root.string();
    runner.storageFolder = root / "storage";
    runner.clock = [] { return TestRunTime{2025, 1, 2, 3, 4, 5}; };
    const TestResults results = runner.run(level.string(), SampleLevels::Plain(),
                                           [](const TestRunResult&) { return false; });
    // The count in the name is the number of games played, here 1, not the number planned. The
    // level lies directly in the levels folder, so its file lies directly in QA.
    const fs::path file = root / "storage" / "QA" / "plain.2025-1-2 3-04-05 (1).csv";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, results.toCSV());
    fs::remove_all(root);
}

// A board that matches after every fall: the game is stopped by the tick cap and recorded as
// failed, and the test goes on with the next seed.
TEST(TestRunnerTest, AGameThatNeverEndsIsAFailedLineAndTheTestGoesOn) {
    auto level = SampleLevels::Plain();
    dropOneColourForEver(*level);
    TestRunner runner = makeRunner();
    // A turn on this board never finishes by itself, so this cap is what ends each game.
    runner.maxTicksPerTurn = 1000000;
    runner.runs = 2;
    const TestResults results = runner.run("", std::move(level), nullptr);
    ASSERT_EQ(results.results.size(), 2u);
    for (const TestRunResult& r : results.results) {
        EXPECT_EQ(r.failure, "engine error");
        EXPECT_FALSE(r.win);
    }
    const std::string csv = results.toCSV();
    // The last 13 characters are a tab and the 12 of "engine error". They end the whole text
    // because the last game failed too and no line break follows it.
    EXPECT_EQ(csv.substr(csv.size() - 13), "\tengine error");

    // Two turns are too few to finish the plain level, so this time the cap on turns stops an
    // otherwise ordinary game.
    runner.maxTurns = 2;
    runner.runs = 1;
    const TestResults capped = runner.run("", SampleLevels::Plain(), nullptr);
    EXPECT_EQ(capped.results[0].failure, "engine error") << "the turn cap";

    // Only the turn cap is raised again: the runner itself needs no reset after a failed game.
    runner.maxTurns = 10000;
    EXPECT_EQ(runner.run("", SampleLevels::Plain(), nullptr).results[0].failure, "")
        << "the next test plays normally";
}

// On a board that matches after every fall the small goal is reached while the turn never
// ends: the caps stop such a game, and it is no win however far its goal got.
TEST(TestRunnerTest, AGameStoppedByTheCapsIsNeverAWin) {
    auto level = SampleLevels::Square(9, 25);
    // Five chips are few enough for the endless falls to clear, which creates the case of a
    // reached goal in an unfinished game.
    level->info.tasks()[0].count = 5;
    dropOneColourForEver(*level);
    TestRunner runner = makeRunner();
    runner.maxTicksPerTurn = 1000000;
    runner.runs = 4;
    const TestResults results = runner.run("", std::move(level), nullptr);
    int32_t reachedGoal = 0;
    for (const TestRunResult& r : results.results) {
        ASSERT_EQ(r.failure, "engine error") << "seed " << r.seed;
        EXPECT_FALSE(r.win) << "seed " << r.seed;
        EXPECT_EQ(r.movesLeft, TestRunResult::NotWonMovesLeft) << "seed " << r.seed;
        // A shortfall of zero means the goal was reached. Without at least one such game the
        // checks above would prove nothing, so the count is tested after the loop.
        reachedGoal += r.deltaGoal == 0 ? 1 : 0;
    }
    EXPECT_GT(reachedGoal, 0) << "no stopped game had reached its goal";
}

TEST(TestRunnerTest, ALevelTheEngineRefusesFailsTheTestWithItsError) {
    TestRunner runner = makeRunner();
    runner.runs = 3;
    try {
        runner.run("", nullptr, nullptr);
        // FAIL() returns from the test rather than throwing, so the handler below cannot swallow
        // it.
        FAIL() << "a test without a level ran";
    } catch (const TestRunError& e) {
        EXPECT_EQ(std::string(e.what()), "no level to test");
    }
    auto level = SampleLevels::Plain();
    // The egg chip is made without its data, which the engine refuses when the level is set up.
    level->field.cells.getCell(3, 3).setChip(ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
    try {
        runner.run("", std::move(level), nullptr);
        FAIL() << "an egg chip was played";
    } catch (const TestRunError& e) {
        EXPECT_TRUE(e.refusedLevel);
        EXPECT_NE(std::string(e.what()).find("missing_chip_data"), std::string::npos) << e.what();
    }
    // The refusal must not spoil the runner: a good level still plays on it.
    runner.runs = 1;
    EXPECT_EQ(runner.run("", SampleLevels::Plain(), nullptr).results.size(), 1u);
}

// A 2 x 2 board never has a move: every reshuffle begins before the first move, and the game
// is lost to them. On 3 x 3 of four colours reshuffles come at every stage of the game.
TEST(TestRunnerTest, ReshufflesAreCountedByTheTurnTheyBeginIn) {
    TestRunner runner = makeRunner();
    struct Case {
        int32_t size;
        bool lost;
        int32_t reshuffle0;
        int32_t reshuffle5;
        int32_t reshuffle10;
    };
    // On the 2 x 2 board all three reshuffles fall in the first count and end the game. On 3 x 3
    // the counts are 1, 2 and 2, and the game is not lost to them.
    for (const Case& c : {Case{2, true, 3, 0, 0}, Case{3, false, 1, 2, 2}}) {
        auto level = sample::board(c.size, 4, 5);
        sample::task(*level, "red", 3);
        runner.setLevel(std::move(level));
        const TestRunResult r = runner.playGame(1, 1);
        EXPECT_EQ(r.lostToReshuffle, c.lost) << c.size;
        EXPECT_EQ(r.reshuffle0, c.reshuffle0) << c.size;
        EXPECT_EQ(r.reshuffle5, c.reshuffle5) << c.size;
        EXPECT_EQ(r.reshuffle10, c.reshuffle10) << c.size;
        // Losing to reshuffles is an ordinary result, so no failure is recorded for it.
        EXPECT_EQ(r.failure, "") << c.size;
    }
}
