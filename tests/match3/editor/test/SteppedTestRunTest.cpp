#include "match3/editor/test/SteppedTestRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayTest.h"
#include "match3/play/SampleLevels.h"
#include "promise/PromiseTestFixture.h"
#include "support/TempFolder.h"

using namespace match3;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<TestRunner> makeSteppedRunner(int32_t runs) {
    auto runner = std::make_unique<TestRunner>(match3::testing::gameConstants(),
                                               EnginePresetRegistry::Default());
    runner->runs = runs;
    return runner;
}

class SteppedTestRunTest : public promise_testing::PromiseTest {
protected:
    // Frames of 10 ms until the run settles (or the frame budget is spent).
    void runOut(const kestrel::PromisePtr& promise, int frames = 200000) {
        auto outcome = watch(promise);
        for (int i = 0; i < frames && !outcome->settled; ++i) {
            events.push_back("frame");
            frame(10);
        }
        last = outcome;
    }
    std::vector<std::string> events;
    std::shared_ptr<promise_testing::Outcome> last;
};

const TestResults& resultsOf(const promise_testing::Outcome& o) {
    return static_cast<const TestResultsObject&>(*o.value.asObject()).results;
}

// On two small levels the stepped test gives the table of the test played at once and of the
// command's play test (gemvale_play --runs 100).
TEST_F(SteppedTestRunTest, SteppedGamesGiveTheTableOfTheWholeRunAndOfTheCommand) {
    for (const char* name : {"play-plain.match3", "play-blockers.match3"}) {
        const std::string path = std::string(GEMVALE_TEST_DATA) + "/levels/" + name;
        auto direct = makeSteppedRunner(100);
        const std::string expected = direct->run("", PlayFiles::ReadLevel(path), nullptr).toCSV();
        PlayTestOptions options;
        options.levelPath = path;
        options.runs = 100;
        TestResults command = PlayTest::Play(match3::testing::gameConstants(),
                                             EnginePresetRegistry::Default(), options, nullptr);
        command.sort();
        EXPECT_EQ(command.toCSV(), expected) << name;

        std::unique_ptr<Level> level = PlayFiles::ReadLevel(path);
        auto run = SteppedTestRun::Start(makeSteppedRunner(100), "", *level, nullptr);
        // Edits made while the test runs do not reach its games.
        level->info.limit = 1;
        runOut(run->promise());
        ASSERT_TRUE(last->success) << messageOf(last->value);
        EXPECT_EQ(resultsOf(*last).toCSV(), expected) << name;
    }
}

// Every bot move costs 40 ms of the fake clock: a step stops once 100 ms have passed, so no
// step makes more than three moves.
TEST_F(SteppedTestRunTest, AStepEndsOnceItsSliceHasPassed) {
    auto level = SampleLevels::Plain();
    auto runner = makeSteppedRunner(3);
    runner->onMove = [this](const EngineMove&, int32_t) {
        host.advance(40);
        events.push_back("move");
    };
    auto run = SteppedTestRun::Start(std::move(runner), "", *level, [this](const TestRunResult&) {
        events.push_back("game");
        return true;
    });
    runOut(run->promise());
    ASSERT_TRUE(last->success);
    int most = 0;
    int moves = 0;
    for (const std::string& e : events) {
        if (e == "move") {
            most = std::max(most, ++moves);
        } else {
            moves = 0;
        }
    }
    EXPECT_EQ(most, 3);
}

// Games shorter than a slice share it: the queue runs what is queued while it drains, so a
// new slice per game would play the whole test without a frame between its games. Every bot
// move costs 4 ms: between two frames the moves cost at most a slice and the move that ends
// it, and the games are spread over many frames.
TEST_F(SteppedTestRunTest, ShortGamesShareTheSliceBetweenFrames) {
    auto level = SampleLevels::Plain();
    auto runner = makeSteppedRunner(100);
    int64_t spent = 0, most = 0;
    int games = 0, gameFrames = 0;
    bool gameThisFrame = false;
    runner->onMove = [&](const EngineMove&, int32_t) {
        host.advance(4);
        spent += 4;
    };
    auto run = SteppedTestRun::Start(std::move(runner), "", *level, [&](const TestRunResult&) {
        ++games;
        gameThisFrame = true;
        return true;
    });
    auto outcome = watch(run->promise());
    for (int i = 0; i < 200000 && !outcome->settled; ++i) {
        frame(10);
        most = std::max(most, spent);
        spent = 0;
        gameFrames += gameThisFrame ? 1 : 0;
        gameThisFrame = false;
    }
    ASSERT_TRUE(outcome->success) << messageOf(outcome->value);
    EXPECT_EQ(games, 100);
    EXPECT_LE(most, SteppedTestRun::SliceMs + 4);
    EXPECT_GE(gameFrames, 20);
}

TEST_F(SteppedTestRunTest, StoppingAfterTheFirstGameWritesAFileOfOne) {
    const fs::path root = kestrel::testsupport::MakeTempFolder("qa-stepped");
    fs::create_directories(root / "data" / "levels");
    const fs::path file = root / "data" / "levels" / "plain.match3";
    std::ofstream(file) << "{}";
    auto runner = makeSteppedRunner(0);
    runner->ctrlHeld = [] { return true; };
    runner->projectFolder = root.string();
    runner->storageFolder = root / "storage";
    runner->clock = [] { return TestRunTime{2025, 1, 2, 3, 4, 5}; };
    auto level = SampleLevels::Plain();
    int32_t total = 0;
    auto run = SteppedTestRun::Start(std::move(runner), file.string(), *level,
                                     [&](const TestRunResult& r) {
                                         total = r.runsTotal;
                                         return false;
                                     });
    runOut(run->promise());
    ASSERT_TRUE(last->success);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(resultsOf(*last).results.size(), 1u);
    EXPECT_TRUE(fs::exists(root / "storage" / "QA" / "plain.2025-1-2 3-04-05 (1).csv"));
    fs::remove_all(root);
}

TEST_F(SteppedTestRunTest, ALevelTheEngineRefusesRejectsWithItsText) {
    auto level = SampleLevels::Plain();
    level->field.cells.getCell(3, 3).setChip(ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
    auto run = SteppedTestRun::Start(makeSteppedRunner(3), "", *level, nullptr);
    runOut(run->promise());
    ASSERT_TRUE(last->settled);
    EXPECT_FALSE(last->success);
    // The level is copied as the test starts: the copy refuses the chip the engine would.
    EXPECT_EQ(messageOf(last->value), "chip 'egg' has no container data");
}

// A reload drops the test mid-way: nothing is stepped or settled afterwards.
TEST_F(SteppedTestRunTest, ACancelledTestResumesNothing) {
    auto level = SampleLevels::Plain();
    int games = 0;
    auto runner = makeSteppedRunner(100);
    // Moves take time, so the games are spread over many frames.
    runner->onMove = [this](const EngineMove&, int32_t) { host.advance(40); };
    auto run = SteppedTestRun::Start(std::move(runner), "", *level,
                                     [&](const TestRunResult&) { return ++games < 1000; });
    auto outcome = watch(run->promise());
    while (games < 2)
        frame(10);
    run.reset();
    const int seen = games;
    for (int i = 0; i < 500; ++i)
        frame(10);
    EXPECT_EQ(games, seen);
    EXPECT_FALSE(outcome->settled) << messageOf(outcome->value);
}

}  // namespace
