#pragma once
// The play-test runner's engine observer: buys up to two packs of extra moves (3, then 5)
// when the moves run out with the goal open and buying is allowed, records the goal
// shortfall at each of those moments, and counts early reshuffles and the growth of
// chocolate, hot lava, grass and gum before the first pack.

#include <cstdint>

#include "match3/engine/observer/NullListener.h"

namespace match3 {

class Match3Engine;

class TestListener final : public NullListener {
public:
    static constexpr int32_t MaxBuyMoves = 2;
    static constexpr int32_t FirstPack = 3;
    static constexpr int32_t LaterPack = 5;

    // Remembers the engine and clears every record for a new game.
    void reset(Match3Engine& engine);
    // Adds the next pack to the engine (which resumes the game).
    void buyMove();

    void onGameOverOutOfMoves() override;
    void onGameOverNoMoreReshuffles() override { lostToReshuffle = true; }
    void onReshuffleBegin(int32_t number) override;
    void onValeSplashBegin(bool needValeSplash) override;
    void onChocolateGrowBegin(EngineCell*, Cover*) override { countGrowth(chocolateGrown); }
    void onHotlavaGrowBegin(EngineCell*, Cover*) override { countGrowth(hotlavaGrown); }
    void onGrassGrowBegin(EngineCell*, TileEngineGrass*) override { countGrowth(grassGrown); }
    void onGumCoverGrowBegin(EngineCell*, Cover*) override { countGrowth(gumGrown); }
    void onGumTileGrowBegin(EngineCell*, Tile*) override { countGrowth(gumGrown); }

    Match3Engine* engine = nullptr;
    int32_t boughtMoves = 0;
    int32_t extraMoves = 0;
    bool needToBuyMove = false;
    bool lostToReshuffle = false;
    int32_t deltaGoal = INT32_MIN;
    int32_t deltaBuy3 = INT32_MIN;
    int32_t deltaBuy8 = INT32_MIN;
    int32_t score = INT32_MIN;
    int32_t reshuffle0 = 0;
    int32_t reshuffle5 = 0;
    int32_t reshuffle10 = 0;
    int32_t chocolateGrown = 0;
    int32_t hotlavaGrown = 0;
    int32_t grassGrown = 0;
    int32_t gumGrown = 0;

private:
    void countGrowth(int32_t& counter) {
        if (boughtMoves == 0)
            ++counter;
    }
};

}  // namespace match3
