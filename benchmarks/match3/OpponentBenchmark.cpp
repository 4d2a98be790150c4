// The opponent's own costs on the demo level, for callgrind (benchmarks/count/measure.sh
// collects inside the bot's calls only): simple-bot moves (the choice, not the turn the move
// starts), and decision-tree predictions of the player's running turn.

#include <benchmark/benchmark.h>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/opponent/DecisionTreeBot.h"
#include "match3/game/opponent/SimpleBot.h"
#include "match3/game/screen/MatchRig.h"
#include "random/JavaLCG.h"

namespace match3::testsupport {

// The test rig's player moves through the field, as a person's would.
bool MatchRig::bestMove(GameField& field) {
    Match3Engine& board = *field.engine;
    BestMoveFinder finder;
    kestrel::JavaLCG rng;
    rng.scrambleFrom(board.rng().rng());
    finder.start(board.field(), rng, board.hint().suggestion);
    finder.finish();
    EngineMove* move = finder.getBestMove();
    const bool submitted = move && field.handlers().moves().submitMove(*move);
    finder.start(board.field(), rng, board.hint().suggestion);
    return submitted;
}

namespace {

constexpr int Turns = 8;

// The bot's own work: each move is chosen and handed to a recording target, and submitted
// from here after the call, so the engine's turn it starts lies outside the bot's calls.
void OpponentSimpleBotMoves(benchmark::State& state) {
    for (auto _ : state) {
        MatchRig rig(true);
        rig.play(rig.level());
        GameField& theirs = rig.theirs->presenter();
        SimpleBot bot(&theirs, &rig.mine->presenter(), 1.0);
        EngineMove* chosen = nullptr;
        bot.setMoveTarget([&](EngineMove& move) { chosen = &move; });
        for (int i = 0; i < Turns; ++i) {
            rig.stepUntil([&] { return rig.bothIdle(); });
            chosen = nullptr;
            if (theirs.isEnded() || !bot.move() || !chosen)
                break;
            theirs.engine->moveProcessor().submitMove(*chosen);
        }
        rig.stepUntil([&] { return rig.bothIdle(); });
        benchmark::DoNotOptimize(theirs.engine->score());
    }
}
BENCHMARK(OpponentSimpleBotMoves)->Iterations(1);

void OpponentTreePredictions(benchmark::State& state) {
    for (auto _ : state) {
        MatchRig rig(true);
        rig.play(rig.level());
        GameField& mine = rig.mine->presenter();
        DecisionTreeBot bot(nullptr, &rig.theirs->presenter(), &mine, "bench",
                            BotDifficulty::Normal, false, 1.0);
        int64_t sum = 0;
        for (int i = 0; i < Turns; ++i) {
            rig.stepUntil([&] { return rig.bothIdle(); });
            if (mine.isEnded() || !rig.bestMove(mine))
                break;
            sum += bot.predictedScore();
        }
        rig.stepUntil([&] { return rig.bothIdle(); });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OpponentTreePredictions)->Iterations(1);

}  // namespace
}  // namespace match3::testsupport
