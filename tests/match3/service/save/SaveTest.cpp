/*
 * Checks how a player's save is written locally, committed to the cloud and merged after a
 * conflict, using a fake server, Lua scripts with settable answers and a local store that records
 * its writes. A change first lives in memory; frame(0) lets the write loop reach the local store,
 * and running time on lets the commit reach the server. A conflict starts a cloud read, whose
 * answer either puts the local save on top of a parent hash or leaves an interactive merge
 * pending. Tests that loop over cases open an account per case, while the model, Lua globals and
 * recorders carry over and are reset where a case depends on them.
 */
#include "match3/service/save/Save.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SaveServerRig.h"
#include "analytics/Analytics.h"
#include "data/Base64.h"
#include "lua/LuaContext.h"
#include "match3/debug/CrashHandler.h"
#include "match3/debug/DebugHost.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/SaveSerializer.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

// The scripts: the direction is the global `answer`, merge_data takes the greater "level"
// into the base and returns `changed`, MergeUserSelect keeps its callback.
constexpr const char* kScripts = R"(
answer = "unknown"
changed = false
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    if answer == "raise" then error("direction script failed") end
    return answer, "test"
end } }
model = { merge = { merge_data = function(kind, base, other)
    base.level = math.max(base.level, other.level)
    return changed
end } }
function MergeUserSelect(kind, mine, their, callback) choose = callback end
)";

// A local save storage that keeps every snapshot written; the next writes can be refused.
class RecordingLocalSave : public ILocalSaveStorage {
public:
    // The recorded snapshots are never handed back: a load gives an empty snapshot whatever was
    // written before.
    PromisePtr loadState() override {
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>()));
    }
    // A refused snapshot is not recorded, so the size of `written` counts successful writes only.
    // With refuse = 1 the first call rejects with "disk full" and the second is recorded.
    PromisePtr saveState(const PlayerStateSnapshot& snapshot) override {
        if (refuse > 0) {
            --refuse;
            return Promise::Reject("disk full");
        }
        written.push_back(snapshot);
        return Promise::Resolve(true);
    }
    // The saved bytes are parsed and printed again as deterministic JSON, so the tests compare
    // readable text instead of an encoding. The last snapshot must hold data, as it is
    // dereferenced here.
    std::string lastJson() const {
        return written.empty() ? "none"
                               : kestrel::DeterministicJSON::Stringify(
                                     SaveSerializer::ParseData(*written.back().data));
    }

    // How many of the coming writes to reject; each rejection takes one off.
    int refuse = 0;
    std::vector<PlayerStateSnapshot> written;
};

Value Player(const char* json) {
    return kestrel::JsonParser::parse(json);
}

// The form in which the fake server holds save data: the same serialized bytes as a local save, as
// Base64 text.
std::string Base64Save(const char* json) {
    return kestrel::Base64::encode(SaveSerializer::SerializeObject(Player(json)));
}

// Joins the fake server of the base fixture with a Lua context, a recording local store and
// recording analytics. It owns all three for the length of one test, so the Lua globals start from
// kScripts in each test but carry over between the cases of a loop.
class SaveTest : public testing::SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // The base set-up can skip the test; nothing below may then run, as it relies on the
        // server rig.
        if (IsSkipped())
            return;
        kestrel::Analytics::Install(analytics);
        model.saves.configure(SaveService::Settings{fake->url()});
        lua->openLibs();
        lua->loadString(kScripts);
        lua->call(0, 0);
        // The model is handed plain pointers here; the fixture remains the owner of the context
        // and the storage.
        model.luaState = lua.get();
        model.localSaveStorage = &local;
    }
    void TearDown() override {
        SaveServerTest::TearDown();
        // Analytics is installed globally, so it is taken out again before the next test. This
        // comes after the base teardown, so events sent during that still have a recorder.
        kestrel::Analytics::Install(nullptr);
    }

    // Looked up through `user` at each use, because freshAccount replaces the user; a reference
    // kept from before would belong to the old account.
    Save& save() { return user->save(); }
    // The value is Lua source, not plain text. A string brings its own quotes: set("answer",
    // "'mine'") runs answer = 'mine', while set("changed", "true") assigns a boolean.
    void set(const std::string& global, const std::string& luaValue) {
        lua->loadString(global + " = " + luaValue);
        lua->call(0, 0);
    }
    // The local save at level 3 on top of the cloud state "p0", which the cloud has moved
    // past: a conflict is pending, and the cloud read that it started has been answered.
    void conflictAfterRead() {
        // The reset gives the save a known base, level 1 on parent "p0", and the write after it
        // makes the local change to level 3. A remote save must be in place before this helper is
        // called, as the read starts with the reported conflict.
        PlayerStateSnapshot start;
        start.parentHash = "p0";
        start.data = SaveSerializer::SerializeObject(Player(R"({"level":1})"));
        save().resetFromSnapshot(&start);
        save().writeLocalPlayerState(Player(R"({"level":3})"));
        save().reportConflict(save().sequence());
        // A failing ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(save().isCloudMergereRequired());
        ASSERT_TRUE(runUntilWithin([&] { return !user->cloudSave().fetching(); }, 1));
    }
    void remote(const std::string& hash, const std::string& device, const char* json) {
        // Every remote save put here carries "p0", the same hash that conflictAfterRead gives the
        // local save as its parent. Call it after freshAccount, because it stores under the
        // current uid.
        fake->putSave(uid, {hash, "p0", device, Base64Save(json)});
    }
    // A fresh account, with a chain of its own.
    void freshAccount() {
        // Static, so the numbers run on across the tests of one process and no account is used
        // twice. The first uid is 38 characters of kUid followed by 10, the next ends in 11; the
        // suffix stays at two digits for 90 accounts.
        static int accounts = 0;
        uid = std::string(testing::kUid).substr(0, 38) + std::to_string(10 + accounts++);
        fake->auth.addAccount(uid, testing::kKey);
        user->dispose();
        user = UserState::FromSharedObject(
            model,
            Record{{"uid", uid}, {"pkey", testing::kKey}, {"token", fake->auth.issueToken(uid)}});
    }
    // Gives "none" for a save without a parent, so that a table of cases can expect that state as
    // plain text.
    std::string parent() { return save().getParentHash().value_or("none"); }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    RecordingLocalSave local;
    // Follows the current account: freshAccount changes it, and tests that never call that stay on
    // kUid.
    std::string uid = testing::kUid;
};

// Both writes raise the sequence, but the write loop runs only in the next frame and then takes
// the state as it is: sequence 2, one local write, level 2.
TEST_F(SaveTest, WritesOfOneFrameGiveOneLocalWriteAndOneCommit) {
    save().writeLocalPlayerState(Player(R"({"level":1})"));
    save().writeLocalPlayerState(Player(R"({"level":2})"));
    EXPECT_EQ(save().sequence(), 2);
    frame(0);
    ASSERT_EQ(local.written.size(), 1u);
    EXPECT_EQ(local.lastJson(), R"({"level":2})");
    EXPECT_FALSE(save().savingLocally());

    ASSERT_TRUE(runUntilWithin([&] { return fake->chain(testing::kUid).size() == 1; }, 4));
    EXPECT_EQ(fake->count("commit"), 1u);
    // The chain grows when the server accepts the commit, which is before the client has handled
    // the reply. This short run lets the reply arrive; the parent checked below is set only by it.
    runFor(0.1);
    const std::string hash = *save().makeSnapshot()->hash;
    EXPECT_EQ(fake->chain(testing::kUid)[0].hash, hash);
    EXPECT_EQ(parent(), hash);
    // The new parent reaches the local slot; the scripts hear of the commit.
    EXPECT_EQ(local.written.back().parentHash, hash);
    ASSERT_EQ(model.commits.size(), 1u);
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(model.commits[0]), R"({"level":2})");
}

// The window around the retry is narrow: nothing is written after 0.9, and the write is there
// after 1.1 in total.
TEST_F(SaveTest, AFailedLocalWriteIsWrittenAgainOnTheLadderAndAtTheNextChange) {
    testing_support::LogCapture log;
    local.refuse = 1;
    save().writeLocalPlayerState(Player(R"({"level":1})"));
    frame(0);
    EXPECT_TRUE(local.written.empty());
    // A refused write is over but not forgotten: no write is in progress, yet the save stays dirty
    // until one succeeds.
    EXPECT_FALSE(save().savingLocally());
    EXPECT_TRUE(save().localSaveDirty());
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Local save failed, it is written again later: disk full");
    // The first step of the ladder.
    runFor(0.9);
    EXPECT_TRUE(local.written.empty());
    runFor(0.2);
    ASSERT_EQ(local.written.size(), 1u);
    EXPECT_FALSE(save().localSaveDirty());

    // Refused again: the next change is written at once, without waiting for the ladder.
    local.refuse = 1;
    save().writeLocalPlayerState(Player(R"({"level":2})"));
    frame(0);
    // Still the one write from before, since level 2 was refused. The change to level 3 then goes
    // out in the very next frame and level 2 never reaches the store.
    EXPECT_EQ(local.written.size(), 1u);
    save().writeLocalPlayerState(Player(R"({"level":3})"));
    frame(0);
    ASSERT_EQ(local.written.size(), 2u);
    EXPECT_EQ(local.lastJson(), R"({"level":3})");
}

TEST_F(SaveTest, ThePreExitWriteIsIssuedBeforeTheCallReturns) {
    save().writeLocalPlayerState(Player(R"({"level":4})"));
    EXPECT_TRUE(save().onApplicationPreExit());
    // No frame has run since the change, so the write can only have been issued inside the
    // pre-exit call itself.
    ASSERT_EQ(local.written.size(), 1u);
    EXPECT_EQ(local.lastJson(), R"({"level":4})");
}

// Each case compares what is left after the cloud read. When the conflict settles itself, the
// parent is the cloud's hash, or "none" for an empty cloud, and the local save is due for a
// commit; otherwise the parent stays "p0" and the player must choose. For answer "mine", a remote
// level 2 gives max(3, 2) = 3 with nothing changed, so the parent becomes "h9"; a remote level 5
// with `changed` true stays interactive.
TEST_F(SaveTest, AConflictBecomesAnOverrideAMergeOrAnInteractiveMerge) {
    const struct {
        const char* name;
        std::function<void()> cloud;
        const char* answer;
        const char* changed;
        const char* parent;
        bool interactive;
        const char* event;
    } cases[] = {
        {"empty", [] {}, "unknown", "false", "none", false, nullptr},
        {"not modified", [this] { remote("p0", "other", R"({"level":2})"); }, "unknown", "false",
         "p0", false, nullptr},
        {"same device", [this] { remote("h9", deviceId(), R"({"level":2})"); }, "unknown", "false",
         "h9", false, R"(send Save.Merge {"reason":"same-device","target":"mine"})"},
        {"remote is the local parent",
         [this] {
             // This answer is scripted instead of stored: it says "ok" and sends data although its
             // hash is the local parent, a different reply from the one in the "not modified"
             // case.
             fake->answer("read", Record{{"status", "ok"},
                                         {"hash", "p0"},
                                         {"device_id", "other"},
                                         {"data", Base64Save(R"({"level":2})")}});
         },
         "unknown", "false", "p0", false,
         R"(send Save.Merge {"reason":"fast-merge","target":"mine"})"},
        {"scripts keep mine unchanged", [this] { remote("h9", "other", R"({"level":2})"); },
         "'mine'", "false", "h9", false, nullptr},
        {"scripts merge into mine", [this] { remote("h9", "other", R"({"level":5})"); }, "'mine'",
         "true", "p0", true, nullptr},
        {"scripts cannot tell", [this] { remote("h9", "other", R"({"level":5})"); }, "'unknown'",
         "false", "p0", true, nullptr},
        {"scripts answer a typo", [this] { remote("h9", "other", R"({"level":5})"); }, "'Mine'",
         "false", "p0", true, nullptr},
        {"direction script fails", [this] { remote("h9", "other", R"({"level":5})"); }, "'raise'",
         "false", "p0", true, nullptr},
        {"merge script fails", [this] { remote("h9", "other", R"({"level":5})"); }, "'mine'",
         "'raise'", "p0", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // The recorder and the model serve all cases, so their lines and counts start again here.
        analytics->lines.clear();
        model.cloudConflicts = 0;
        set("answer", c.answer);
        set("changed", c.changed);
        // Runs after freshAccount, whose uid it stores under, and before the conflict, which
        // starts the read.
        c.cloud();
        conflictAfterRead();
        EXPECT_EQ(parent(), c.parent);
        EXPECT_EQ(save().isCloudMergereRequired(), c.interactive);
        EXPECT_EQ(save().isInteractiveCloudMergeRequired(), c.interactive);
        EXPECT_EQ(model.cloudConflicts, c.interactive ? 1 : 0);
        EXPECT_EQ(analytics->lines,
                  c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(save().shouldSaveToCloud(), !c.interactive) << "the local save goes on top";
    }
}

// No frame runs between the two reports, so the second comes while the first read is still open.
// `answer` still has its initial "unknown", hence the merge ends up interactive.
TEST_F(SaveTest, AConflictReportedTwiceBeforeTheReadReturnsReadsOnce) {
    remote("h9", "other", R"({"level":5})");
    save().writeLocalPlayerState(Player(R"({"level":3})"));
    save().reportConflict(1);
    save().reportConflict(1);
    ASSERT_TRUE(runUntilWithin([&] { return !user->cloudSave().fetching(); }, 1));
    EXPECT_EQ(fake->count("read"), 1u);
    EXPECT_TRUE(save().isInteractiveCloudMergeRequired());
}

// A barrier belongs to the sequence at which it was asked for. The first stands for sequence 1 and
// the second for sequence 2, so a commit reported for sequence 1 settles only the first.
TEST_F(SaveTest, FlushBarriersWaitForACommitOfTheirSequence) {
    // The server must already hold "c1", because the client is told below that this is its parent
    // and the real commit then builds on it.
    fake->putSave(testing::kUid, {"c1", "", "other", Base64Save(R"({"level":1})")});
    save().writeLocalPlayerState(Player(R"({"level":1})"));
    const PromisePtr first = save().flushToCloud();
    EXPECT_EQ(save().flushToCloud(), first) << "no change in between: the same barrier";
    save().writeLocalPlayerState(Player(R"({"level":2})"));
    const PromisePtr second = save().flushToCloud();
    EXPECT_NE(second, first);
    auto a = watch(first);
    auto b = watch(second);
    // A commit of the older sequence resolves the older barrier only.
    save().reportSavedWithParentHash(1, "c1", *save().makeSnapshot());
    frame(0);
    EXPECT_TRUE(a->success);
    EXPECT_FALSE(b->settled);
    // The Realtime commit comes without the gathering delay.
    ASSERT_TRUE(runUntilWithin([&] { return b->settled; }, 1.5));
    EXPECT_TRUE(b->success);
    EXPECT_EQ(fake->chain(testing::kUid).back().parent, "c1");

    runFor(0.1);
    // With everything committed there is nothing to wait for: the new barrier succeeds within a
    // frame.
    auto inStep = watch(save().flushToCloud());
    frame(0);
    EXPECT_TRUE(inStep->success);
    EXPECT_EQ(save().pendingBarriers(), 0u);
}

// In every case the parent becomes "h9", the remote save the player has now dealt with. What
// differs is whether the cloud already has the resulting state, which decides when the barrier may
// settle.
TEST_F(SaveTest, AnInteractiveMergeResolvesTheBarriersOnlyWhenTheCloudHoldsTheResult) {
    const struct {
        const char* choice;
        const char* changed;
        const char* local;
        bool reload;
    } cases[] = {
        // The remote save replaces the local one: the cloud holds it already.
        {"their", "false", R"({"level":5})", true},
        // The local save is kept or merged: the cloud holds it after the next commit.
        {"mine", "false", R"({"level":3})", false},
        {"mine", "true", R"({"level":5})", true},
        {"their", "true", R"({"level":5})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.changed);
        freshAccount();
        model.reloads = 0;
        remote("h9", "other", R"({"level":5})");
        set("changed", c.changed);
        conflictAfterRead();
        ASSERT_TRUE(save().isInteractiveCloudMergeRequired());
        auto barrier = watch(save().flushToCloud());
        auto merged = watch(save().runInteractiveMerge());
        // The merge has to reach MergeUserSelect first, which stores its callback in the Lua
        // global `choose`; calling `choose` before that would find nothing or the callback of the
        // previous case.
        frame(0);
        lua->loadString(std::string("choose('") + c.choice + "')");
        lua->call(0, 0);
        frame(0);
        ASSERT_TRUE(merged->success);
        EXPECT_FALSE(save().isCloudMergereRequired());
        EXPECT_EQ(parent(), "h9");
        EXPECT_EQ(kestrel::DeterministicJSON::Stringify(save().readLocalPlayerState()), c.local);
        // A reload is expected whenever the local state changes: level 3 becomes 5 in three cases,
        // while "mine" unchanged keeps 3 and reloads nothing.
        EXPECT_EQ(model.reloads, c.reload ? 1 : 0);
        // The one case whose result equals the remote save, so no commit is needed and the barrier
        // settles with the merge.
        const bool same = std::string(c.choice) == "their" && std::string(c.changed) == "false";
        EXPECT_EQ(barrier->settled, same);
        EXPECT_EQ(save().shouldSaveToCloud(), !same);
        if (!same) {
            ASSERT_TRUE(runUntilWithin([&] { return barrier->settled; }, 4));
            // The commit goes on top of the remote save, and its own hash then becomes the local
            // parent.
            EXPECT_EQ(fake->chain(uid).back().parent, "h9");
            EXPECT_EQ(fake->chain(uid).back().hash, parent());
        }
    }
}

// Under the crash handler the first error line ends the run: a choice that decides nothing is
// a warning, so the conflict stays pending for the next merge instead of a restart.
TEST_F(SaveTest, AnInvalidChoiceLeavesTheConflictPendingForTheNextMerge) {
    // Counts restarts instead of performing them, so the test can show that none was asked for.
    struct CountingHost : DebugHost {
        kestrel::Record sessionInfo() override { return {}; }
        std::optional<Value> pageExtraInfo() override { return std::nullopt; }
        void restartAfterError() override { ++restarts; }
        int restarts = 0;
    };
    auto host = std::make_shared<CountingHost>();
    DebugHost::Install(host);
    CrashHandler::Instance().resetForTesting();
    CrashHandler::Instance().install();
    // Undoes the global installs on every way out, including the early return of a failing ASSERT.
    struct Uninstalls {
        ~Uninstalls() {
            CrashHandler::Instance().resetForTesting();
            DebugHost::Install(nullptr);
        }
    } uninstalls;

    const struct {
        const char* name;
        const char* answer;
        const char* shown;
    } cases[] = {
        {"another case", "'Mine'", "Mine"},
        {"nothing", "nil", ""},
        {"a number", "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        testing_support::LogCapture capture;
        remote("h9", "other", R"({"level":5})");
        conflictAfterRead();
        auto first = watch(save().runInteractiveMerge());
        frame(0);
        lua->loadString(std::string("choose(") + c.answer + ")");
        lua->call(0, 0);
        // Leaves time for delayed work, so that an error or restart coming later than the next
        // frame would still be caught below.
        runFor(6);
        ASSERT_TRUE(first->settled);
        EXPECT_FALSE(first->success);
        EXPECT_EQ(first->value.asString(), "failed");
        // The message after << is evaluated only when the expectation fails, so index 0 is not
        // touched while the list is empty.
        EXPECT_TRUE(capture.at("error").empty()) << capture.at("error")[0].text;
        std::vector<std::string> warnings;
        // Other senders may warn as well; only the lines about the save and the merge are
        // compared.
        for (const auto& line : capture.at("warning"))
            if (line.sender == "save" || line.sender == "merge")
                warnings.push_back(line.sender + ": " + line.text);
        EXPECT_EQ(warnings, (std::vector<std::string>{
                                std::string("merge: The player's merge choice \"") + c.shown +
                                    "\" is neither mine nor their",
                                "save: failed to run interactive merge: invalid merge choice"}));
        EXPECT_EQ(host->restarts, 0);
        EXPECT_TRUE(CrashHandler::Instance().isReporting());
        EXPECT_TRUE(CrashHandler::reports().empty());
        EXPECT_TRUE(save().isInteractiveCloudMergeRequired());
        EXPECT_EQ(parent(), "p0");

        // The same conflict can be offered again: a new run sets `choose` anew, and a valid answer
        // now brings in the remote level 5.
        auto second = watch(save().runInteractiveMerge());
        frame(0);
        lua->loadString("choose('their')");
        lua->call(0, 0);
        frame(0);
        EXPECT_TRUE(second->success);
        EXPECT_FALSE(save().isCloudMergereRequired());
        EXPECT_EQ(kestrel::DeterministicJSON::Stringify(save().readLocalPlayerState()),
                  R"({"level":5})");
    }
}

// A change made in the frame in which its account ends (a logout, an account switch, a reload
// that drops every account) is in the local slot when the call returns: the write loop that
// would have written it runs only after the account is gone.
TEST_F(SaveTest, AChangeInTheFrameOfTheAccountsEndIsWrittenLocally) {
    const struct {
        const char* name;
        bool writtenBefore;  // an earlier change was written in an earlier frame
        bool dispose;        // ended through dispose (logout, switch), or only dropped (reload)
        bool change;
        size_t writes;
    } cases[] = {
        {"logout after a change", false, true, true, 1},
        {"reload after a change", false, false, true, 1},
        {"a second change, then logout", true, true, true, 2},
        {"a second change, then reload", true, false, true, 2},
        {"nothing changed since the last write", true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // Cleared after freshAccount, so that the count covers this case's account alone.
        local.written.clear();
        if (c.writtenBefore) {
            save().writeLocalPlayerState(Player(R"({"level":1})"));
            frame(0);
            ASSERT_EQ(local.written.size(), 1u);
        }
        if (c.change)
            save().writeLocalPlayerState(Player(R"({"level":7})"));
        if (c.dispose) {
            user->onUnregistered();
            user->dispose();
        }
        user.reset();
        ASSERT_EQ(local.written.size(), c.writes);
        EXPECT_EQ(local.lastJson(), c.change ? R"({"level":7})" : R"({"level":1})");
        EXPECT_EQ(*local.written.back().uid, uid);
        // One more frame gives a write loop left over from the ended account the chance to write
        // again, which it must not.
        frame(0);
        EXPECT_EQ(local.written.size(), c.writes) << "nothing is written twice";
        // freshAccount calls dispose on `user` at the start of the next case, so the test may not
        // leave it empty.
        user = UserState::FromSharedObject(
            model,
            Record{{"uid", uid}, {"pkey", testing::kKey}, {"token", fake->auth.issueToken(uid)}});
    }
}

}  // namespace
}  // namespace match3
