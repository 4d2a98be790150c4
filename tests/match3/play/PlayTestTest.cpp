/*
 * Tests the play test from its text forms up to whole runs. The first tests fill records by hand
 * and compare the record line, the summary, the progress line and the log pacing with texts and
 * answers that follow from the numbers in the test. The later ones play a level from the test data
 * with seeds counted from 1, give the same runs to one worker and to five, and compare the
 * records. The last two end a play by a missing level and by a stop request.
 */
#include "match3/play/PlayTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/support/GameConstants.h"

using namespace match3;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";

TestRunResult won(int32_t seed, int32_t movesLeft) {
    TestRunResult r;
    r.seed = seed;
    r.win = true;
    r.movesLeft = movesLeft;
    return r;
}

}  // namespace

TEST(PlayTestTest, ARecordLineReadsBackToTheSameRecord) {
    TestRunResult r;
    r.seed = 17;
    r.runsDone = 17;
    r.runsTotal = 1000;
    r.win = false;
    r.movesLeft = -10;
    r.movesBought = 2;
    r.lostToReshuffle = true;
    r.score = -3;
    // The largest and the smallest 32-bit values have to pass through the text unchanged, so the
    // parser must accept the full range and the minus sign.
    r.scoreSplash = 2147483647;
    r.deltaGoal = INT32_MIN;
    r.deltaBuy3 = 9;
    r.deltaBuy8 = 8;
    r.reshuffle0 = 1;
    r.reshuffle5 = 2;
    r.reshuffle10 = 3;
    r.chocolateGrown = 4;
    r.hotlavaGrown = 5;
    r.grassGrown = 6;
    r.gumGrown = 7;
    // The text has a space in it, so a reader that took single words would bring back only
    // "engine".
    r.failure = "engine error";
    TestRunResult back;
    ASSERT_TRUE(PlayTest::ParseRecordLine(PlayTest::RecordLine(r), back));
    EXPECT_EQ(PlayTest::RecordLine(back), PlayTest::RecordLine(r));
    EXPECT_EQ(back.failure, "engine error");
    EXPECT_EQ(back.deltaGoal, INT32_MIN);
    EXPECT_FALSE(PlayTest::ParseRecordLine("1 2 3", back)) << "a cut line";
}

// Ten wins, three of them after one pack and one after both: the wins are counted at each
// stage, those without bought moves first.
TEST(PlayTestTest, TheSummaryLeadsWithTheWinsWithoutBoughtMoves) {
    TestResults t;
    for (int32_t i = 1; i <= 10; ++i)
        t.results.push_back(won(i, i - 3));
    for (const int32_t seed : {2, 5, 9})
        t.results[seed - 1].movesBought = 1;
    // Index 6 is seed 7, the one win that took both packs. Four of the ten wins now have bought
    // moves, which leaves 6 without.
    t.results[6].movesBought = 2;
    TestRunResult lost;
    lost.seed = 11;
    // The shortfall is averaged over all 11 games, the won ones included: 22 / 11 = 2.00.
    lost.deltaGoal = 22;
    lost.movesBought = 2;
    lost.lostToReshuffle = true;
    lost.failure = "engine error";
    t.results.push_back(lost);
    // The winners have -2 to 7 moves left. In rising order the 5th of the ten is the median 2, the
    // 1st the 10th percentile and the 9th the 90th; the lost game is not among them. It does count
    // among the games with bought moves, 3 + 1 + 1 = 5.
    EXPECT_EQ(PlayTest::Summary(t, 11, 2.0),
              "wins without bought moves: 6 of 11 (54.5%)\n"
              "wins after the first pack: 9 of 11 (81.8%)\n"
              "wins after the second pack: 10 of 11 (90.9%)\n"
              "moves left in won games: median 2, 10th percentile -2, 90th percentile 6\n"
              "mean shortfall: 2.00 goal units a game\n"
              "needed bought moves: 5 games\n"
              "lost (no_more_reshuffles): 1 game\n"
              "engine errors: 1 game (seed 11)\n"
              "games per second: 5.5\n");
}

TEST(PlayTestTest, TheSummaryOfATestStoppedEarlyEndsBySayingHowManyGamesWerePlayed) {
    TestResults t;
    t.results.push_back(won(1, 4));
    const std::string summary = PlayTest::Summary(t, 100, 1.0);
    EXPECT_EQ(summary.substr(0, summary.find('\n') + 1),
              "wins without bought moves: 1 of 1 (100.0%)\n");
    // The search starts at size - 2 to step over the newline that ends the text; from size - 1 it
    // would find that one and leave an empty line.
    EXPECT_EQ(summary.substr(summary.rfind('\n', summary.size() - 2) + 1),
              "stopped early: 1 of 100 games played\n");
}

TEST(PlayTestTest, TheProgressLineShowsGamesRateAndTimeLeft) {
    // 250 of 1000 fills 5 of the 20 cells, and the 750 games left at 125 a second take 6 s.
    EXPECT_EQ(PlayTest::ProgressLine(250, 1000, 2.0),
              "[#####...............]   250/1000 games  125.0 games/s  0:06 left");
    // Before the first game both the count and the time are zero, and the line must show zeros
    // instead of the result of a division by zero.
    EXPECT_EQ(PlayTest::ProgressLine(0, 10, 0),
              "[....................]     0/10 games  0.0 games/s  0:00 left");
    // Past an hour the hours come first: 12,753 s left is 3 h 32 min 33 s.
    EXPECT_EQ(PlayTest::ProgressLine(1, 12754, 1.0),
              "[....................]     1/12754 games  1.0 games/s  3:32:33 left");
    EXPECT_EQ(PlayTest::ProgressLine(1, 3600, 1.0),
              "[....................]     1/3600 games  1.0 games/s  59:59 left");
}

// A log gets a line each tenth of the games, and at least every ten seconds of a test too long
// for its tenths to come that often.
TEST(PlayTestTest, ALogGetsAProgressLineEachTenthAndAtLeastEveryTenSeconds) {
    struct Step {
        int32_t done;
        int32_t total;
        double seconds;
        bool due;
    };
    // A tenth of 20 games is 2 games, so 2 and 4 are due and 1 and 3 are not. In the second run no
    // tenth is near and the clock decides: 19.9 is only 9.9 s after the line at 10.0, while 20.0
    // is a full ten.
    const std::vector<std::vector<Step>> runs = {
        {{1, 20, 0.1, false},
         {2, 20, 0.2, true},
         {3, 20, 0.3, false},
         {4, 20, 0.4, true},
         {20, 20, 2.0, true}},
        {{1, 2147483647, 5.0, false},
         {2, 2147483647, 10.0, true},
         {3, 2147483647, 19.9, false},
         {4, 2147483647, 20.0, true}},
    };
    for (const std::vector<Step>& run : runs) {
        // The pace remembers when it last let a line through, so each run needs a new one.
        PlayTestLogPace pace;
        for (const Step& s : run)
            EXPECT_EQ(pace.due(s.done, s.total, s.seconds), s.due) << s.done << " at " << s.seconds;
    }
}

TEST(PlayTestTest, TheRecordsAreTheSameInSeedOrderForEveryNumberOfWorkers) {
    PlayTestOptions options;
    options.levelPath = Levels + "play-blockers.match3";
    options.runs = 12;
    const auto& constants = match3::testing::gameConstants();
    const auto& preset = EnginePresetRegistry::Default();
    options.jobs = 1;
    int32_t reported = 0;
    TestResults one = PlayTest::Play(constants, preset, options, [&](int32_t done, int32_t total) {
        EXPECT_EQ(done, reported + 1);
        EXPECT_EQ(total, 12);
        reported = done;
    });
    options.jobs = 5;
    TestResults five = PlayTest::Play(constants, preset, options, nullptr);
    ASSERT_EQ(five.results.size(), 12u);
    // This comparison by index needs the order in which Play hands the records back, so it stands
    // before the calls of sort.
    for (size_t i = 0; i < five.results.size(); ++i) {
        EXPECT_EQ(five.results[i].seed, static_cast<int32_t>(i + 1));
        EXPECT_EQ(PlayTest::RecordLine(five.results[i]), PlayTest::RecordLine(one.results[i]));
    }
    one.sort();
    five.sort();
    EXPECT_EQ(five.toCSV(), one.toCSV());
}

TEST(PlayTestTest, AWorkerThatCannotReadTheLevelFailsThePlay) {
    PlayTestOptions options;
    options.levelPath = Levels + "no-such-level.match3";
    options.runs = 4;
    options.jobs = 2;
    EXPECT_THROW(PlayTest::Play(match3::testing::gameConstants(), EnginePresetRegistry::Default(),
                                options, nullptr),
                 PlayFileError);
}

// A stop ends the play between games: in one process after the game that asked for it, over
// several the workers are ended and the records already handed back are kept.
TEST(PlayTestTest, AStopRequestKeepsTheGamesFinishedSoFar) {
    PlayTestOptions options;
    options.levelPath = Levels + "play-blockers.match3";
    options.runs = 1000;
    for (const int32_t jobs : {1, 3}) {
        options.jobs = jobs;
        int32_t done = 0;
        options.stopRequested = [&] { return done >= 2; };
        const TestResults results =
            PlayTest::Play(match3::testing::gameConstants(), EnginePresetRegistry::Default(),
                           options, [&](int32_t finished, int32_t) { done = finished; });
        // In one process the request is seen right after the second game. With three, others may
        // have finished by the time the workers end, so only bounds can be checked there.
        if (jobs == 1) {
            EXPECT_EQ(results.results.size(), 2u);
        }
        EXPECT_GE(results.results.size(), 2u) << jobs << " processes";
        EXPECT_LT(results.results.size(), 1000u) << jobs << " processes";
        // Seeds may be missing when workers are cut off, so the check asks for rising seeds and
        // not for 1, 2, 3.
        for (size_t i = 1; i < results.results.size(); ++i)
            EXPECT_LT(results.results[i - 1].seed, results.results[i].seed) << "in seed order";
    }
}
