// The engine leaves out its most frequent reports while its listener is exactly the null
// listener. An observer derived from the null listener may override any report, so it must
// still get every one, in the same order, and the game played without reports must be the
// same game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";

// Derived from the null listener, it overrides every report and hands it on.
class ForwardingListener : public NullListener {
public:
    explicit ForwardingListener(IMatch3EngineListener& to) : to_(to) {}
#define MATCH3_LISTENER_FORWARD(slot, name, role, partner, params, args) \
    void name params override {                                          \
        to_.name args;                                                   \
    }
    MATCH3_LISTENER_SLOTS(MATCH3_LISTENER_FORWARD)
#undef MATCH3_LISTENER_FORWARD

private:
    IMatch3EngineListener& to_;
};

class TurnCounter : public NullListener {
public:
    void onTurnEnds() override { ++turns; }
    int turns = 0;
};

std::vector<std::string> movesOf(const PlayResult& result) {
    std::vector<std::string> moves;
    for (const PlayedMove& move : result.moves) {
        moves.push_back(std::to_string(move.turn) + " " + move.move + " " +
                        std::to_string(move.scoreAfter) + " " + std::to_string(move.ticks));
    }
    return moves;
}

}  // namespace

TEST(NullListenerPlay, OnlyTheExactNullListenerIsLeftWithoutReports) {
    Match3Engine engine;
    NullListener null;
    TurnCounter counter;
    RecordingListener recording;
    EXPECT_TRUE(engine.reporting()) << "before any listener is set";
    engine.setListener(&null);
    EXPECT_FALSE(engine.reporting());
    engine.setListener(&counter);
    EXPECT_TRUE(engine.reporting()) << "a derived observer overrides reports";
    engine.setListener(&recording);
    EXPECT_TRUE(engine.reporting());
    engine.setListener(&null);
    EXPECT_FALSE(engine.reporting());
}

TEST(NullListenerPlay, ADerivedObserverGetsEveryReportAndTheQuietGameIsTheSame) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(PlayFiles::ReadLevel(Demo));
    PlayOptions options;
    options.seed = 1;
    options.scoreGoal = 3000;

    RecordingListener direct;
    const PlayResult recorded = player.play(options, &direct);
    RecordingListener forwarded;
    ForwardingListener forwarding(forwarded);
    const PlayResult relayed = player.play(options, &forwarding);
    const PlayResult quiet = player.play(options);

    // The reports the engine leaves out for the null listener all occur in this game.
    for (const char* name : {"onTimestamp(", "onChipFalls(", "onChipFallEnds(", "onChipMoved(",
                             "onChipGenerated(", "onChipDestroyed(", "onChipProcs(",
                             "onChipDecays(", "onApplyChipHitBegin(", "onApplyChipHitEnd("}) {
        int count = 0;
        for (const std::string& line : direct.lines())
            count += line.find(name) != std::string::npos ? 1 : 0;
        EXPECT_GT(count, 0) << name;
    }
    EXPECT_EQ(forwarded.lines(), direct.lines());
    for (const PlayResult* result : {&relayed, &quiet}) {
        EXPECT_EQ(result->summary(), recorded.summary());
        EXPECT_EQ(result->score, recorded.score);
        EXPECT_EQ(result->ticks, recorded.ticks);
        EXPECT_EQ(movesOf(*result), movesOf(recorded));
    }
}
