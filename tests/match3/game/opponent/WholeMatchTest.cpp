// Whole matches on the demo level, run twice: a single-player match played by touches on the
// stage with one undo, then versus matches against the simple bot, against a replay bot of the
// first match and against a decision tree whose moves are the demo level's line of play. Both runs
// give the same results, the same submitted replays and the same engine transcripts.
//
// The line of play (the best moves from the level's start, tests/data/dtree/demo-line.txt)
// is what the player swipes in the single-player match and makes in the versus matches;
// GEMVALE_UPDATE_HASHES=1 writes it anew, and tests/tools/dtree_fixtures.py then writes the tree
// demo.bin from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/scene/SceneContainer.h"
#include "lua/LuaContext.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/opponent/DecisionTreeBot.h"
#include "match3/game/opponent/ReplayBots.h"
#include "match3/game/screen/KeptReplays.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/play/TranscriptHash.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "support/TouchScript.h"

namespace match3::testsupport {
namespace {

void PlayOut(MatchRig& rig, GameField& field) {
    for (int moves = 0; moves < 200 && !field.isEnded(); ++moves) {
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (field.isEnded())
            return;
        ASSERT_TRUE(rig.bestMove(field));
    }
}

struct Swap {
    int32_t fromRow, fromColumn, toRow, toColumn;
};

// One "row1 col1 row2 col2" a line.
std::vector<Swap> SwapsIn(const std::string& text) {
    std::vector<Swap> swaps;
    std::istringstream in(text);
    Swap s{};
    while (in >> s.fromRow >> s.fromColumn >> s.toRow >> s.toColumn)
        swaps.push_back(s);
    return swaps;
}

// The stage point of the centre of a cell, where the view now shows it.
kestrel::Point2D CellOnStage(GameField& field, FieldHarness& harness, int32_t row, int32_t column) {
    const double cell = field.interaction.constants().CellSize;
    kestrel::Point2D p(column * cell, row * cell);
    harness.view().content().localToGlobal(p);
    return p;
}

// A finger's swipe from the centre of one cell to the centre of the other in 100 ms, as a
// touch script: it passes half a cell, where the swap is made, between its two moves.
std::string SwipeScript(GameField& field, FieldHarness& harness, const Swap& s) {
    const kestrel::Point2D a = CellOnStage(field, harness, s.fromRow, s.fromColumn);
    const kestrel::Point2D b = CellOnStage(field, harness, s.toRow, s.toColumn);
    std::string text;
    const auto line = [&](int ms, const char* kind, double f) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%d %s %.2f %.2f\n", ms, kind, a.x + (b.x - a.x) * f,
                      a.y + (b.y - a.y) * f);
        text += buffer;
    };
    line(0, "down", 0);
    line(34, "move", 0.3);
    line(67, "move", 0.7);
    line(100, "up", 1);
    return text;
}

// The swipes one by one through the scene's input, each once the field waits for a move,
// field time going on with the frames; after the swipe numbered `undoAfter` has played out,
// one undo, and the script carries on from the board before it. Each swipe makes one turn.
void TouchOut(MatchRig& rig, const std::vector<Swap>& script, size_t undoAfter) {
    GameField& field = rig.mine->presenter();
    FieldHarness& harness = rig.harness;
    constexpr double Frame = 1.0 / 30;
    for (size_t at = 0; at < script.size() && !field.isEnded(); ++at) {
        SCOPED_TRACE("swipe " + std::to_string(at));
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (field.isEnded())
            return;
        const int32_t turn = field.engine->turn();
        const auto& stage = harness.scene().scene();
        TouchScript swipe = TouchScript::Parse(SwipeScript(field, harness, script[at]), "swipe",
                                               stage.width(), stage.height());
        double now = 0;
        while (!swipe.done()) {
            swipe.dispatchDue(static_cast<int64_t>(now * 1000), harness.scene().input());
            rig.controller.updateGame(Frame);
            now += Frame;
        }
        ASSERT_EQ(field.engine->turn(), turn + 1);
        if (at == undoAfter) {
            ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
            rig.controller.undo();
            ASSERT_EQ(field.engine->turn(), turn);
        }
    }
    // The script plays the match to its end.
    ASSERT_TRUE(rig.stepUntil([&] { return field.isEnded(); }))
        << "moves left " << field.engine->movesLeft;
}

const std::string LineFile = std::string(GEMVALE_TEST_DATA) + "/dtree/demo-line.txt";
const std::string DemoTree = std::string(GEMVALE_TEST_DATA) + "/dtree/demo.bin";

// The swaps the field's record holds, one "row1 col1 row2 col2" a line.
std::string SwapsOf(const GameField& field) {
    GameReplay played;
    field.record.fillReplay(played);
    std::ostringstream out;
    for (const auto& command : played.commands) {
        const auto* sequence = dynamic_cast<const ReplayCommandMoveSequence*>(command.get());
        if (!sequence)
            continue;
        for (const ReplayMove* move : sequence->moves()) {
            const auto* swap = dynamic_cast<const InteractMoveSwap*>(move->move());
            if (swap)
                out << swap->fromRow << " " << swap->fromColumn << " " << swap->toRow << " "
                    << swap->toColumn << "\n";
            else
                out << "not a swap\n";
        }
    }
    return out.str();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Updating() {
    const char* flag = std::getenv("GEMVALE_UPDATE_HASHES");
    return flag && std::string(flag) == "1";
}

std::string HashOf(const RigWidget& widget) {
    return TranscriptHash::Hex(TranscriptHash::Of(widget.transcript.lines()));
}

struct Played {
    std::vector<std::string> lines;
    std::vector<std::string> replays;
    // The decision tree's decisions, and whether one of its moves did not fit.
    std::vector<std::string> decisions;
    bool invalidMove = false;
    bool reverted = false;
    int32_t treeTurns = 0;
    std::string line;
    // The swaps of the single-player match's record.
    std::string touched;
};

Played PlayAll() {
    Played run;
    kestrel::testing::SequenceRandom random(std::vector<double>(60000, 0.5));
    KeptReplays submit;
    std::shared_ptr<GameReplay> first;
    {
        kestrel::LuaContext lua("test");
        lua.openLibs();
        lua.loadString(
            "function HasUndo() return true end function GetUndoCount() return 1 end "
            "function SpendUndo() return 'stock' end");
        lua.call(0, 0);
        MatchRig rig(false, &lua, &submit);
        rig.mine->hearing = true;
        rig.play(rig.level());
        rig.harness.scene().scene().appendChild(&rig.harness.view());
        // The third swipe is taken back and made again.
        std::vector<Swap> script = SwapsIn(ReadText(LineFile));
        if (script.size() > 3)
            script.insert(script.begin() + 3, script[2]);
        TouchOut(rig, script, 2);
        rig.harness.view().removeFromParent();
        run.touched = SwapsOf(rig.mine->presenter());
        first =
            std::shared_ptr<GameReplay>(GameReplay::FromBase64(rig.controller.encodeMyReplay()));
        run.lines.insert(run.lines.end(), rig.results.begin(), rig.results.end());
        run.lines.push_back("transcript " + HashOf(*rig.mine));
    }
    for (int opponent = 0; opponent < 3; ++opponent) {
        testing_support::LogCapture log;
        MatchRig rig(true, nullptr, &submit);
        rig.mine->hearing = true;
        rig.theirs->hearing = true;
        rig.play(rig.level());
        GameField& theirs = rig.theirs->presenter();
        std::unique_ptr<BaseBot> bot;
        DecisionTreeBot* tree = nullptr;
        if (opponent == 0) {
            bot = std::make_unique<SimpleBot>(&theirs, &rig.mine->presenter(), 0.5);
        } else if (opponent == 2) {
            auto made =
                std::make_unique<DecisionTreeBot>(nullptr, &theirs, &rig.mine->presenter(), "demo",
                                                  BotDifficulty::Normal, false, 0.5);
            const std::string bytes = ReadText(DemoTree);
            made->onData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            tree = made.get();
            bot = std::move(made);
        } else {
            auto replay =
                std::make_unique<ReplayBot>(nullptr, &theirs, &rig.mine->presenter(), 0.5);
            replay->setReplay(first);
            bot = std::move(replay);
        }
        theirs.setBot(bot.get());
        PlayOut(rig, rig.mine->presenter());
        EXPECT_TRUE(rig.stepUntil([&] { return theirs.isEnded(); }));
        theirs.setBot(nullptr);
        run.lines.insert(run.lines.end(), rig.results.begin(), rig.results.end());
        run.lines.push_back("their score " + std::to_string(theirs.engine->score()));
        run.lines.push_back("transcripts " + HashOf(*rig.mine) + " " + HashOf(*rig.theirs));
        if (opponent == 0)
            run.line = SwapsOf(rig.mine->presenter());
        if (tree) {
            for (const auto& line : log.at("info"))
                if (line.sender == DecisionTreeBot::Sender)
                    run.decisions.push_back(line.text);
            for (const auto& line : log.at("warning"))
                run.invalidMove |= line.text == "Invalid move encoded!";
            run.reverted = tree->reverted();
            run.treeTurns = theirs.engine->turn();
        }
    }
    for (const auto& kept : submit.submitted)
        run.replays.push_back(kept.replay->toBase64());
    return run;
}

TEST(WholeMatch, TheSameMatchesGiveTheSameResultsReplaysAndTranscripts) {
    const Played a = PlayAll();
    const Played b = PlayAll();
    ASSERT_EQ(a.lines.size(), 11u);
    EXPECT_EQ(a.lines[0].rfind("finished single", 0), 0u);
    for (size_t at : {2u, 5u, 8u})
        EXPECT_EQ(a.lines[at].rfind("finished versus", 0), 0u) << at;
    EXPECT_EQ(a.replays.size(), 4u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.replays, b.replays);
    EXPECT_EQ(a.decisions, b.decisions);

    if (Updating()) {
        std::ofstream(LineFile, std::ios::binary) << a.line;
        GTEST_SKIP() << "wrote " << LineFile << "; now run tests/tools/dtree_fixtures.py";
    }
    // The tree's moves are the line the player makes, so the bot plays the tree to the end.
    ASSERT_EQ(a.line, ReadText(LineFile)) << "the demo level's line of play has changed";
    // Each swipe made its swap; the one taken back is out of the record and made again, so
    // the single-player record is the line's beginning.
    const size_t touchedSwaps = SwapsIn(a.touched).size();
    EXPECT_GT(touchedSwaps, 3u);
    EXPECT_EQ(a.touched, a.line.substr(0, a.touched.size()));
    EXPECT_EQ(a.touched, b.touched);
    const auto swaps = static_cast<int32_t>(std::count(a.line.begin(), a.line.end(), '\n'));
    EXPECT_FALSE(a.invalidMove);
    EXPECT_FALSE(a.reverted);
    EXPECT_EQ(a.treeTurns, swaps);
    // The heading and one decision at each of the line's five nodes (dtree_fixtures.py).
    ASSERT_EQ(a.decisions.size(), 6u);
    EXPECT_EQ(a.decisions[0], "** DTree demo at normal");
    EXPECT_EQ(a.decisions[1].rfind("Reason: First move: hard subtree\nChoice:  ->(", 0), 0u)
        << a.decisions[1];
    // Two moves and one move before the end.
    for (size_t at : {4u, 5u})
        EXPECT_EQ(a.decisions[at].rfind("Reason: Last move, trying to lose vs ", 0), 0u)
            << a.decisions[at];
}

}  // namespace
}  // namespace match3::testsupport
