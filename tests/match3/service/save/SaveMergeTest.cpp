/*
 * Checks how SaveMerge settles a conflict between two snapshots, with a small Lua script standing
 * for the game's scripts. A direction is sought first from the hashes, then from the script, and
 * "unknown" leaves the choice to the player's dialog. The chosen side then becomes the base table
 * that merge_data edits. The script notes its calls in a global list, so the tests can check which
 * steps ran, in what order and with which side first. Many tests also check that the Lua stack is
 * empty afterwards.
 */
#include "match3/service/save/SaveMerge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../user/FakeUserModel.h"
#include "error/Error.h"
#include "lua/LuaContext.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerMergeResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveSerializer.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Value;

// The scripts' side: the direction comes from the global `answer`, merge_data takes the
// greater "level" of the two tables into the base and returns `changed`, and MergeUserSelect
// keeps its callback. Each call is noted in `calls`.
constexpr const char* kScripts = R"(
answer = "unknown"
changed = true
calls = {}
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    calls[#calls + 1] = "direction " .. kind .. " " .. tostring(mine.level) .. " " .. tostring(their.level)
    if answer == "raise" then error("direction script failed") end
    return answer, "the test says so"
end } }
model = { merge = { merge_data = function(kind, base, other)
    calls[#calls + 1] = "merge " .. kind .. " " .. base.level .. " " .. other.level
    if changed == "raise" then error("merge script failed") end
    base.level = math.max(base.level, other.level)
    base.merged = true
    return changed
end } }
function MergeUserSelect(kind, mine, their, callback)
    calls[#calls + 1] = "select " .. kind .. " " .. mine.level .. " " .. their.level
    if select_raises then error("dialog failed") end
    choose = callback
end
)";

// A null json leaves data unset, which the merge rules treat differently from data that is present
// but empty.
PlayerStateSnapshot Snapshot(std::optional<std::string> parent, std::optional<std::string> hash,
                             const char* json) {
    PlayerStateSnapshot snapshot;
    snapshot.uid = "u";
    snapshot.parentHash = std::move(parent);
    snapshot.hash = std::move(hash);
    if (json)
        snapshot.data = SaveSerializer::SerializeObject(kestrel::JsonParser::parse(json));
    return snapshot;
}

// Runs the script in a fresh Lua context for each test, so answer, changed and the call list start
// from their defaults. The model gets only a raw pointer to the context.
class SaveMergeTest : public promise_testing::PromiseTest {
protected:
    SaveMergeTest() {
        lua->openLibs();
        lua->loadString(kScripts);
        lua->call(0, 0);
        model.luaState = lua.get();
    }

    // The value is pasted in as Lua source, so a string needs its own quotes: set("answer",
    // "'mine'") runs answer = 'mine', while "nil" and "{}" give a nil and a table.
    void set(const std::string& global, const std::string& luaValue) {
        lua->loadString(global + " = " + luaValue);
        lua->call(0, 0);
    }
    // Returns the noted calls joined by " | " and clears the list, so each check sees only what
    // happened since the last one. The text is copied out before setTop(0) drops it from the
    // stack.
    std::string calls() {
        lua->loadString("return table.concat(calls, ' | ')");
        lua->call(0, 1);
        const std::string text = *lua->toString(-1);
        lua->setTop(0);
        set("calls", "{}");
        return text;
    }
    // Calls the kept MergeUserSelect callback with the argument.
    void choose(const std::string& luaArgument) {
        // The argument is source text too: an empty one calls the callback with no argument, and
        // "'mine', 'ignored'" passes two.
        lua->loadString("choose(" + luaArgument + ")");
        lua->call(0, 0);
    }
    static std::string Json(const Value& value) {
        return kestrel::DeterministicJSON::Stringify(value);
    }

    // Declared before model, so the context is still alive while the model that points to it is
    // destroyed.
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    testing::FakeUserModel model;
    SaveMerge& merge = model.merge;
    // No hash rule fits this pair: mine's parent "p" is neither its own hash "m" nor their hash
    // "t". The direction thus comes from the script, and the levels 3 and 5 show in the call list
    // which side came first.
    const PlayerStateSnapshot mine = Snapshot("p", "m", R"({"level":3})");
    const PlayerStateSnapshot their = Snapshot("t", "t", R"({"level":5})");
};

// Some cases fit two rules, which fixes their order. With no data on either side, missing mine is
// seen first and gives "their". With "h" everywhere, mine is unchanged and also descends from
// their state, and the first of these wins.
TEST_F(SaveMergeTest, FastRulesFollowTheHashChainFirstMatchWinning) {
    const struct {
        PlayerStateSnapshot mine;
        PlayerStateSnapshot their;
        const char* direction;
    } cases[] = {
        {Snapshot("p", "m", nullptr), Snapshot("t", "t", nullptr), "their"},
        {Snapshot("p", "m", R"({})"), Snapshot("t", "t", nullptr), "mine"},
        // Empty bytes are data.
        {[] {
             PlayerStateSnapshot s = Snapshot("p", "m", nullptr);
             s.data = kestrel::ByteArray();
             return s;
         }(),
         Snapshot("t", "t", nullptr), "mine"},
        // Unchanged since it met the cloud, even when the remote is that same state.
        {Snapshot("h", "h", R"({})"), Snapshot("h", "h", R"({})"), "their"},
        {Snapshot("t", "m", R"({})"), Snapshot("t", "t", R"({})"), "mine"},
        {Snapshot("p", "m", R"({})"), Snapshot("t", "t", R"({})"), "unknown"},
        // No parent is no cloud state to descend from.
        {Snapshot("", "m", R"({})"), Snapshot("", "", R"({})"), "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(merge.getMergeFast(MergeType::IngameConflict, c.mine, c.their), c.direction);
        EXPECT_EQ(merge.getMergeDirection(MergeType::IngameConflict, c.mine, c.their), c.direction)
            << "the scripts are asked only when the fast rules do not decide";
    }
    // Two of the seven cases stay undecided, and only those reach the script. Their tables are
    // empty, hence the nil levels.
    EXPECT_EQ(calls(), "direction ingame_conflict nil nil | direction ingame_conflict nil nil");
}

// The script's answer must match exactly: another case or a trailing space makes it "unknown". A
// nil or an error in the script ends the same way instead of reaching the caller.
TEST_F(SaveMergeTest, OnlyMineAndTheirFromTheScriptsDecideAnythingElseAsksThePlayer) {
    const struct {
        const char* answer;
        const char* direction;
    } cases[] = {
        {"'mine'", "mine"},     {"'their'", "their"},  {"'unknown'", "unknown"},
        {"nil", "unknown"},     {"'Mine'", "unknown"}, {"'their '", "unknown"},
        {"'raise'", "unknown"},
    };
    testing_support::LogCapture log;
    for (const auto& c : cases) {
        set("answer", c.answer);
        EXPECT_EQ(merge.getMergeDirection(MergeType::LoginConflict, mine, their), c.direction)
            << c.answer;
        // The script notes the call before it raises, so the failing case leaves this line as
        // well.
        EXPECT_EQ(calls(), "direction login_conflict 3 5");
        EXPECT_EQ(lua->getTop(), 0);
    }
    std::vector<std::string> warnings;
    // Seven answers give four warnings: the three valid ones are silent, and nil and the raised
    // error both appear as "". Warnings from other senders are left out.
    for (const auto& line : log.at("warning"))
        if (line.sender == "merge")
            warnings.push_back(line.text);
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            R"(Lua merge direction "" is none of mine, their and unknown: the player chooses)",
            R"(Lua merge direction "Mine" is none of mine, their and unknown: the player chooses)",
            R"(Lua merge direction "their " is none of mine, their and unknown: the player chooses)",
            R"(Lua merge direction "" is none of mine, their and unknown: the player chooses)"}));
}

// The selected side is passed as the base, so "their" is noted as 5 3 and "mine" as 3 5; the
// greater level, 5, wins both ways. What merge_data returns is read by Lua truth: 'yes' and {}
// count as changed, false and nil do not.
TEST_F(SaveMergeTest, RunMergeEditsTheSelectedTableInPlace) {
    const struct {
        const char* selection;
        const char* changed;
        const char* calls;
        const char* data;
    } cases[] = {
        {"mine", "true", "merge account_merge 3 5", R"({"level":5,"merged":true})"},
        {"their", "true", "merge account_merge 5 3", R"({"level":5,"merged":true})"},
        {"mine", "false", "merge account_merge 3 5", "null"},
        {"mine", "nil", "merge account_merge 3 5", "null"},
        {"mine", "'yes'", "merge account_merge 3 5", R"({"level":5,"merged":true})"},
        {"their", "{}", "merge account_merge 5 3", R"({"level":5,"merged":true})"},
    };
    for (const auto& c : cases) {
        set("changed", c.changed);
        const auto result = merge.runMerge(MergeType::AccountMerge, c.selection, mine, their);
        EXPECT_EQ(result->selection, c.selection);
        // With false or nil the data is null, although the script did edit the base table: its
        // return value decides, not a comparison of the tables.
        EXPECT_EQ(Json(result->playerData), c.data) << c.selection << " " << c.changed;
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(lua->getTop(), 0);
    }
}

TEST_F(SaveMergeTest, RunMergeRefusesOtherSelectionsAndAFailedScript) {
    // "unknown" is a valid direction but not a valid selection; by this point a side must have
    // been chosen.
    for (const char* selection : {"", "Mine", "unknown"}) {
        try {
            merge.runMerge(MergeType::IngameConflict, selection, mine, their);
            ADD_FAILURE() << selection;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("invalid merge choice: \"") + selection + "\"");
        }
    }
    // The selection is checked before any script runs, so a refused one leaves no call behind.
    EXPECT_EQ(calls(), "");
    set("changed", "'raise'");
    // Unlike a failing direction script, which falls back to the player, a failing merge script
    // throws to the caller, and the stack must still be left empty.
    EXPECT_THROW(merge.runMerge(MergeType::IngameConflict, "mine", mine, their), kestrel::Error);
    EXPECT_EQ(lua->getTop(), 0);
}

// The script's direction is used as the selection, so the list holds a direction and a merge but
// no select.
TEST_F(SaveMergeTest, InteractiveMergeSkipsTheDialogWhenTheScriptsDecide) {
    set("answer", "'mine'");
    auto outcome = watch(merge.runInteractiveMerge(MergeType::IngameConflict, mine, their));
    frame(0);
    ASSERT_TRUE(outcome->success);
    const auto result = PlayerMergeResult::From(outcome->value);
    EXPECT_EQ(result->selection, "mine");
    EXPECT_EQ(Json(result->playerData), R"({"level":5,"merged":true})");
    EXPECT_EQ(calls(), "direction ingame_conflict 3 5 | merge ingame_conflict 3 5");
}

// The answer stays "unknown" here, so each case opens the dialog and the promise waits for the
// kept callback. Only the first argument counts; a wrong case, no argument or a number rejects the
// promise.
TEST_F(SaveMergeTest, ThePlayersFirstAnswerCountsAndOnlyMineOrTheirDecides) {
    const struct {
        const char* first;
        bool success;
        const char* value;
    } cases[] = {
        {"'their'", true, "their"},
        {"'mine', 'ignored'", true, "mine"},
        {"'Mine'", false, "invalid merge choice"},
        {"", false, "invalid merge choice"},
        {"7", false, "invalid merge choice"},
    };
    for (const auto& c : cases) {
        auto outcome = watch(merge.runInteractiveMerge(MergeType::IngameConflict, mine, their));
        frame(0);
        EXPECT_FALSE(outcome->settled) << "the player has not answered yet";
        // Reading the list also clears it, so the check after the answer sees the merge alone.
        EXPECT_EQ(calls(), "direction ingame_conflict 3 5 | select ingame_conflict 3 5");
        EXPECT_EQ(lua->getTop(), 0);
        choose(c.first);
        // Later answers must change nothing: after 'Mine' has been refused, this valid one neither
        // rescues the promise nor starts a merge.
        choose("'their'");
        choose("'mine'");
        frame(0);
        ASSERT_TRUE(outcome->settled) << c.first;
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->success, c.success) << c.first;
        if (c.success) {
            const auto result = PlayerMergeResult::From(outcome->value);
            EXPECT_EQ(result->selection, c.value);
            EXPECT_EQ(calls(), std::string("merge ingame_conflict ") +
                                   (result->selection == "mine" ? "3 5" : "5 3"));
        } else {
            EXPECT_EQ(outcome->value.asString(), c.value);
            EXPECT_EQ(calls(), "") << "nothing is merged";
        }
    }
}

// The direction is "unknown" by default, so the dialog is reached and raises before it keeps the
// callback. No answer could ever come then, so the promise has to be rejected at once rather than
// stay pending.
TEST_F(SaveMergeTest, AFailingDialogRejectsWithLuaError) {
    set("select_raises", "true");
    auto outcome = watch(merge.runInteractiveMerge(MergeType::LoginConflict, mine, their));
    frame(0);
    ASSERT_TRUE(outcome->settled);
    EXPECT_FALSE(outcome->success);
    EXPECT_EQ(outcome->value.asString(), "lua error");
    EXPECT_EQ(lua->getTop(), 0);
}

}  // namespace
}  // namespace match3
