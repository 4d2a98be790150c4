/*
 * Records what happens in one observed game and handles the buying of extra moves in two steps.
 * When the moves run out, the shortfall is noted and needToBuyMove is raised; the pack is added
 * only by a later call to buyMove. reset must come before each game, since the counters otherwise
 * carry over.
 */
#include "match3/editor/test/TestListener.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/goal/task/GoalTaskList.h"

namespace match3 {

void TestListener::reset(Match3Engine& observed) {
    engine = &observed;
    boughtMoves = 0;
    extraMoves = 0;
    needToBuyMove = false;
    lostToReshuffle = false;
    // INT32_MIN marks a value that was never recorded, as 0 can be a real shortfall or score.
    deltaGoal = deltaBuy3 = deltaBuy8 = score = INT32_MIN;
    reshuffle0 = reshuffle5 = reshuffle10 = 0;
    chocolateGrown = hotlavaGrown = grassGrown = gumGrown = 0;
}

void TestListener::onGameOverOutOfMoves() {
    if (!engine || !engine->env().allowBuyMoves)
        return;
    // The engine's score, not the tasks' progress: what the player sees as missing.
    const int32_t shortfall = engine->taskList().getTotalTarget() - engine->score();
    // With a target of 1000, a score of 850 at the first stop gives deltaGoal 150. deltaBuy3 is
    // taken after 3 extra moves and deltaBuy8 after 3 + 5; at that third stop no more are bought.
    if (boughtMoves == 0)
        deltaGoal = shortfall;
    else if (boughtMoves == 1)
        deltaBuy3 = shortfall;
    else
        deltaBuy8 = shortfall;
    if (boughtMoves < MaxBuyMoves) {
        needToBuyMove = true;
        engine->yield();
    }
}

void TestListener::buyMove() {
    needToBuyMove = false;
    const int32_t pack = boughtMoves == 0 ? FirstPack : LaterPack;
    engine->addExtraMoves(pack);
    extraMoves += pack;
    ++boughtMoves;
}

void TestListener::onReshuffleBegin(int32_t) {
    // Turn 0 has a counter of its own, turns 1 to 5 and 6 to 10 share one each, and later
    // reshuffles are not counted.
    const int32_t turn = engine ? engine->turn() : 0;
    if (turn == 0)
        ++reshuffle0;
    else if (turn >= 1 && turn <= 5)
        ++reshuffle5;
    else if (turn >= 6 && turn <= 10)
        ++reshuffle10;
}

void TestListener::onValeSplashBegin(bool needValeSplash) {
    if (needValeSplash && engine)
        score = engine->score();
}

}  // namespace match3
