// The decision tree's reader and choices against the fixtures of tests/tools/dtree_fixtures.py
// (their expected choices and texts are worked out by that script), and the bot on the demo
// level with a missing, a damaged and an out-of-step tree.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lua/LuaTestSupport.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/opponent/DecisionTreeBot.h"
#include "match3/game/screen/MatchRig.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3::testsupport {
namespace {

// Runs binary tree fixtures through the tree reader and the choice function, then through a bot in
// a versus match. The reader tests walk from the root to subtrees with node and next, and compare
// the outcome with tables split at bars. The bot tests start with the player one turn ahead, hand
// the bot its tree by onData or let it look for a file, and then call move or predictedScore.
// Whether the tree or the simple bot made a move is told from reverted, lastDecision, the log and
// the opponent's turn count. Boards have to settle between moves.
const std::string Folder = std::string(GEMVALE_TEST_DATA) + "/dtree/";

// Binary mode keeps bytes such as 0x0A and 0x0D as they are, which byte offsets depend on. A file
// that does not open is recorded as a failure and still gives an empty vector, so the caller goes
// on.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A file that does not open gives no rows and no failure here; the callers' checks on the row
// count catch it.
std::vector<std::vector<std::string>> Rows(const std::string& file) {
    std::ifstream in(Folder + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t at; (at = line.find('|', from)) != std::string::npos; from = at + 1)
            fields.push_back(line.substr(from, at - from));
        // The rest after the last bar is a field too, even when empty: "a||b" gives "a", "" and
        // "b", and "a|" gives "a" and "". Thirteen fields therefore need twelve bars.
        fields.push_back(line.substr(from));
        rows.push_back(fields);
    }
    return rows;
}

// A row is one line, so its texts hold a line break as a backslash and an n. Each replacement
// shortens the text by one character and creates no new match, so the loop ends.
std::string Unescape(std::string text) {
    for (size_t at; (at = text.find("\\n")) != std::string::npos;)
        text.replace(at, 2, "\n");
    return text;
}

TEST(DecisionTree, ChoicesFollowTheDifficultyAndTheScores) {
    const auto rows = Rows("decisions.txt");
    // Without this check an empty table would pass with nothing compared.
    ASSERT_GT(rows.size(), 15u);
    for (const auto& f : rows) {
        ASSERT_EQ(f.size(), 13u);
        SCOPED_TRACE(f[0] + " " + f[1] + " turn " + f[3] + " left " + f[4]);
        const DecisionTree tree(ReadFile(Folder + f[0] + ".bin"));
        const TreeNode node = tree.node(tree.root());
        DecisionInput input;
        input.difficulty = *ParseBotDifficulty(f[1]);
        input.close = f[2] == "1";
        input.turn = std::stoi(f[3]);
        input.movesLeft = std::stoi(f[4]);
        const int32_t atTurn = std::stoi(f[5]);
        const int32_t atNext = std::stoi(f[6]);
        const int32_t predicted = std::stoi(f[7]);
        input.heldScore = std::stoi(f[8]);
        const int32_t draw = std::stoi(f[9]);
        // Any turn but the row's own gets the second score. The lambdas refer to locals of this
        // iteration, so the input must not be used after it.
        input.scoreAt = [&](int32_t turn) { return turn == input.turn ? atTurn : atNext; };
        input.predicted = [&] { return predicted; };
        // The table's draw is returned whatever the range is. The check fails when that draw could
        // not come from the range, as 2 could not with k = 2.
        input.nextInt = [&](int32_t k) {
            EXPECT_LT(draw, k);
            return draw;
        };
        const Decision decision = Decide(node, input);
        EXPECT_EQ(decision.choice, std::stoi(f[10]));
        EXPECT_EQ(decision.reason, Unescape(f[11]));
        EXPECT_EQ(decision.choiceText(), f[12]);
    }
}

// Walks the root and the nodes directly below it, so a fixture's damage has to show within those
// two levels. The constructor stands outside the try block: an exception from it would fail the
// test instead of being compared.
TEST(DecisionTree, DamagedTreesNameTheByte) {
    const auto rows = Rows("damaged.txt");
    // The count is exact, so adding or dropping a fixture means changing it here.
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& f : rows) {
        SCOPED_TRACE(f[0]);
        const DecisionTree tree(ReadFile(Folder + f[0] + ".bin"));
        try {
            const TreeNode root = tree.node(tree.root());
            for (const Subtree& record : root.subtrees)
                tree.node(tree.next(record));
            ADD_FAILURE() << "read whole";
        } catch (const DamagedTree& e) {
            EXPECT_EQ(e.offset, std::stoul(f[1]));
        }
    }
}

// A record that ends the game holds 0 as its back field: its node reads whole, and only a
// walk that follows such a record finds the tree damaged.
TEST(DecisionTree, BackFieldsAreCheckedWhereTheWalkFollowsThem) {
    const DecisionTree tree(ReadFile(Folder + "three.bin"));
    const TreeNode root = tree.node(tree.root());
    ASSERT_EQ(root.subtrees.size(), 3u);
    // The step from the root down to the leaf must pass; it is the leaf's own single record that
    // next refuses below.
    const TreeNode leaf = tree.node(tree.next(root.subtrees[0]));
    ASSERT_EQ(leaf.subtrees.size(), 1u);
    EXPECT_THROW(tree.next(leaf.subtrees[0]), DamagedTree);
    const DecisionTree forward(ReadFile(Folder + "damaged-back-forward.bin"));
    EXPECT_EQ(forward.node(forward.root()).subtrees.size(), 3u);
}

TEST(DecisionTree, DifficultyIds) {
    // Goes from id to value and back, so two ids mapped to the same value would show as a wrong
    // text.
    for (const char* id : {"easy", "normal", "hard", "very_easy"})
        EXPECT_STREQ(BotDifficultyId(*ParseBotDifficulty(id)), id);
    EXPECT_FALSE(ParseBotDifficulty("medium"));
}

class DecisionTreeBotTest : public testing::Test {
protected:
    // After this the player has made one turn and the opponent none, which gives the bot a turn to
    // catch up on.
    DecisionTreeBotTest() : random_(std::vector<double>(600, 0.5)) {
        rig.play(rig.level());
        settle();
        EXPECT_TRUE(rig.bestMove(mine()));
        settle();
    }
    GameField& mine() { return rig.mine->presenter(); }
    GameField& theirs() { return rig.theirs->presenter(); }
    // The assertion leaves only this function: after a timeout the failure is recorded, but the
    // calling test continues.
    void settle() {
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    }
    // Filters by sender, so that the comparisons with an exact list do not depend on errors logged
    // by others.
    static std::vector<std::string> Errors(const testing_support::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.at("error"))
            if (line.sender == "dtree-bot")
                out.push_back(line.text);
        return out;
    }

    // Declared before the rig, so it is built first and destroyed last, and the scripted draws
    // outlast the match.
    kestrel::testing::SequenceRandom random_;
    MatchRig rig{true};
};

TEST_F(DecisionTreeBotTest, AMissingTreePlaysAsTheSimpleBot) {
    testing_support::LogCapture log;
    DecisionTreeBot bot(rig.harness.context().virtualFileSystem().get(), &theirs(), &mine(),
                        "absent", BotDifficulty::Normal, false, 1.0);
    // The answer about the file arrives through the queue, not in the constructor. The loop stops
    // at the revert, or after ten rounds, when the check below fails.
    for (int i = 0; i < 10 && !bot.reverted(); ++i) {
        rig.harness.host().tick(16);
        kestrel::luatest::Drain();
    }
    EXPECT_TRUE(bot.reverted());
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Decision tree absent not found"});
    ASSERT_TRUE(bot.move());
    EXPECT_EQ(theirs().engine->turn(), 1);
}

TEST_F(DecisionTreeBotTest, DamagedTreesAndOutOfStepMovesRevert) {
    struct Case {
        const char* file;
        const char* error;
    } const cases[] = {
        {"damaged-root-outside", "Decision tree t is damaged at byte 65520"},
        {"damaged-cut", "Decision tree t is damaged at byte 19"},
        // The tree's swap (0, 0) with (0, 1) is not a move on the demo board.
        {"three", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::LogCapture log;
        // A fresh match for each case puts the opponent back to turn 0, so that turn 1 below means
        // exactly one move.
        rig.play(rig.level());
        settle();
        ASSERT_TRUE(rig.bestMove(mine()));
        settle();
        DecisionTreeBot bot(nullptr, &theirs(), &mine(), "t", BotDifficulty::Normal, false, 1.0);
        bot.onData(ReadFile(Folder + c.file + ".bin"));
        ASSERT_TRUE(bot.move());
        EXPECT_TRUE(bot.reverted());
        // The simple bot made this turn's move.
        EXPECT_EQ(theirs().engine->turn(), 1);
        if (c.error) {
            EXPECT_EQ(Errors(log), std::vector<std::string>{c.error});
        } else {
            bool warned = false;
            for (const auto& line : log.at("warning"))
                warned |= line.text == "Invalid move encoded!";
            EXPECT_TRUE(warned);
            // The decision stays readable although its move was refused, which proves that the
            // tree was consulted before the simple bot took over.
            ASSERT_TRUE(bot.lastDecision());
            EXPECT_EQ(bot.lastDecision()->reason, "First move: hard subtree");
        }
        settle();
    }
}

TEST_F(DecisionTreeBotTest, NeverMovesAheadOfThePlayer) {
    DecisionTreeBot bot(nullptr, &theirs(), &mine(), "t", BotDifficulty::Normal, false, 1.0);
    bot.onData(ReadFile(Folder + "three.bin"));
    // Level with the player after the simple bot's first move: nothing happens.
    SimpleBot first(&theirs(), &mine(), 1.0);
    ASSERT_TRUE(first.move());
    settle();
    // A true result does not mean that a move was made: the turn stays at 1, and with no decision
    // stored the tree was not even asked.
    ASSERT_TRUE(bot.move());
    EXPECT_EQ(theirs().engine->turn(), 1);
    EXPECT_FALSE(bot.lastDecision());
}

TEST_F(DecisionTreeBotTest, ThePredictionLooksThroughTheRunningCascade) {
    DecisionTreeBot bot(nullptr, &theirs(), &mine(), "t", BotDifficulty::Normal, false, 1.0);
    ASSERT_TRUE(rig.bestMove(mine()));
    ASSERT_TRUE(mine().isTurnInProgress());
    // Has to be read while the cascade runs; after settling, the comparison would hold without any
    // prediction.
    const int32_t predicted = bot.predictedScore();
    settle();
    EXPECT_EQ(predicted, mine().engine->score());
}

}  // namespace
}  // namespace match3::testsupport
