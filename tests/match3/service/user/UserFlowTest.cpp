/*
 * Tests how UserFlow decides between a local and a cloud save and what it does when one of them
 * fails. A snapshot is loaded locally, the cloud's answer is turned into a fetch result, and the
 * first matching rule picks the winner, with the Lua scripts asked only if no simple rule applies.
 * The first fixture runs these steps alone with hand-made snapshots, the second runs them against
 * a fake game server under fake time. Both lend the model plain pointers to a script context and a
 * storage, which must stay alive as long as the flow uses them. Traces are compared as whole
 * texts, so they also pin the order of the steps.
 */
#include "match3/service/user/UserFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../save/SaveServerRig.h"
#include "FakeUserModel.h"
#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "log/DebugFormat.h"
#include "lua/LuaContext.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/BrowserPlayerStorage.h"
#include "match3/service/save/BrowserSaveRecord.h"
#include "match3/service/save/FakeSaveSlots.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "match3/service/save/SlotRecordEntries.h"
#include "match3/service/user/UserState.h"
#include "platform/Platform.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using SnapshotPtr = std::shared_ptr<PlayerStateSnapshot>;

// The scripts' side of the save merge: the direction is the global `answer`, merge_data takes
// the greater "level" into the base and returns `changed`, MergeUserSelect keeps its callback
// (or raises with `select_raises`). Each call is noted in `calls`.
constexpr const char* kScripts = R"(
answer = "unknown"
changed = true
calls = {}
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    calls[#calls + 1] = "direction " .. kind
    return answer, "the test says so"
end } }
model = { merge = { merge_data = function(kind, base, other)
    calls[#calls + 1] = "merge " .. kind .. " " .. base.level .. " " .. other.level
    base.level = math.max(base.level, other.level)
    return changed
end } }
function MergeUserSelect(kind, mine, their, callback)
    calls[#calls + 1] = "select " .. kind
    if select_raises then error("dialog failed") end
    choose = callback
end
)";

// An owner that differs from the account under test but has the same form.
constexpr const char* kOther = "ffffffffffffffffffffffffffffffffffffffff";

// A random source handing out the given uniform numbers in turn, not installed anywhere: only
// the object it is passed to draws from it.
class Draws : public kestrel::platform::IRandomSource {
public:
    // The list must not be empty, since uniform() takes the index modulo its size.
    explicit Draws(std::vector<double> values) : values_(std::move(values)) {}
    // Starts over when the list is used up. `count` goes on rising, so a test can tell how many
    // numbers were drawn.
    double uniform() override { return values_[count++ % values_.size()]; }
    // The bytes are fixed too, which keeps anything derived from them the same in each run.
    std::vector<uint8_t> secureBytes(size_t n) override { return std::vector<uint8_t>(n, 7); }
    size_t count = 0;

private:
    std::vector<double> values_;
};

// A local save storage holding one stored snapshot (or none) that counts every write.
class StoredSave : public ILocalSaveStorage {
public:
    // The failure is a rejected promise, as from a slot that cannot be read. Otherwise the caller
    // gets a copy, so `stored` stays comparable after the flow has edited the loaded snapshot.
    PromisePtr loadState() override {
        if (failLoad)
            return Promise::Reject("slot unreadable");
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>(stored)));
    }
    PromisePtr saveState(const PlayerStateSnapshot&) override {
        ++writes;
        return Promise::Resolve(true);
    }

    PlayerStateSnapshot stored;
    bool failLoad = false;
    int writes = 0;
};

kestrel::ByteArray Bytes(const char* json) {
    return SaveSerializer::SerializeObject(kestrel::JsonParser::parse(json));
}

// A null `json` leaves the data absent, which the merge rules treat differently from data that is
// present. An empty optional for uid or hashes likewise means "not known".
SnapshotPtr Snap(std::optional<std::string> uid, std::optional<std::string> parent,
                 std::optional<std::string> hash, const char* json) {
    auto s = std::make_shared<PlayerStateSnapshot>();
    s->uid = std::move(uid);
    s->parentHash = std::move(parent);
    s->hash = std::move(hash);
    if (json)
        s->data = Bytes(json);
    return s;
}

std::string Text(const std::optional<std::string>& text) {
    return text ? *text : "none";
}

// A hash as the traces show it.
std::string Shown(const std::optional<std::string>& hash) {
    // Separate from Text() because the log writes a missing hash as "null", while the descriptions
    // in the tables say "none".
    return hash ? *hash : "null";
}

// A rejection reason as the log shows it.
std::string Rendered(const Value& reason) {
    return kestrel::DebugFormat::FormatMessage("$(r)", Record{{"r", reason}});
}

// Parsing and writing the data again in a fixed form lets the tests compare content without
// depending on the stored bytes.
std::string Json(const std::optional<kestrel::ByteArray>& data) {
    return data ? kestrel::DeterministicJSON::Stringify(SaveSerializer::ParseData(*data)) : "none";
}

// A snapshot as one line: uid, parent, hash, data.
std::string Describe(const PlayerStateSnapshot& s) {
    return Text(s.uid) + " " + Text(s.parentHash) + " " + Text(s.hash) + " " + Json(s.data);
}

// The rendered lines of one sender, joined.
std::string Lines(const testing_support::LogCapture& log, const std::string& level,
                  const std::string& sender) {
    std::string out;
    for (const auto& line : log.at(level))
        if (line.sender == sender)
            out += (out.empty() ? "" : " | ") + line.text;
    return out;
}

void LoadScripts(kestrel::LuaContext& lua) {
    // The libraries come first: the scripts need math.max while merging, and Calls() needs
    // table.concat.
    lua.openLibs();
    lua.loadString(kScripts);
    lua.call(0, 0);
}

// `value` is Lua source and not plain text, so a string has to bring its own quotes: "'mine'" sets
// a string, "true" a boolean.
void SetGlobal(kestrel::LuaContext& lua, const std::string& name, const std::string& value) {
    lua.loadString(name + " = " + value);
    lua.call(0, 0);
}

std::string Calls(kestrel::LuaContext& lua) {
    // Reads the list and empties it in one go, so each table row sees only its own calls.
    lua.loadString("local t = table.concat(calls, ' | ') calls = {} return t");
    lua.call(0, 1);
    // The text is copied out before the stack is cleared, as Lua may free the string once it is
    // off the stack.
    const std::string text = *lua.toString(-1);
    lua.setTop(0);
    return text;
}

// The choice without a server: local saves, snapshots against fetch results and the merge.
class UserFlowChoiceTest : public promise_testing::PromiseTest {
protected:
    // The model only borrows the context and the storage. Both are members of the fixture and live
    // as long as it does.
    UserFlowChoiceTest() {
        LoadScripts(*lua);
        model.luaState = lua.get();
        model.localSaveStorage = &storage;
        user = UserState::FromSharedObject(model,
                                           Record{{"uid", testing::kUid}, {"pkey", testing::kKey}});
    }
    // The account is disposed of while the model still exists, and one more frame runs what that
    // may have queued.
    ~UserFlowChoiceTest() override {
        user->dispose();
        frame(0);
    }

    // The frames add no time, so this suits steps that need no timer. A promise that is still open
    // comes back unsettled.
    std::shared_ptr<promise_testing::Outcome> settle(const PromisePtr& promise) {
        auto outcome = watch(promise);
        for (int i = 0; i < 20 && !outcome->settled; ++i)
            frame(0);
        return outcome;
    }
    // ASSERT macros cannot be used in a function that returns a value, so a failure is noted here
    // and the caller checks the pointer itself.
    SnapshotPtr snapshotOf(const std::shared_ptr<promise_testing::Outcome>& outcome) {
        EXPECT_TRUE(outcome->settled && outcome->success) << messageOf(outcome->value);
        return outcome->value.objectAs<PlayerStateSnapshot>();
    }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    testing::FakeUserModel model;
    StoredSave storage;
    Draws draws{{0.5}};
    // Declared after the model and the draws because members are built in order of declaration and
    // the flow is given both.
    UserFlow flow{model, draws};
    std::shared_ptr<UserState> user;
};

TEST_F(UserFlowChoiceTest, TheLocalSaveIsTheAccountsOwnOrAnEmptySnapshot) {
    const std::string own = testing::kUid;
    // An account gets a usable snapshot only from its own save or from one without owner, which
    // then takes the account's uid. An empty slot gives a snapshot with just the uid, while a
    // foreign save gives one without even that.
    const struct {
        const char* name;
        bool account;
        bool storage;
        SnapshotPtr stored;
        std::string expected;
    } cases[] = {
        {"no account", false, true, Snap(own, "p", "h", R"({"level":1})"), "none none none none"},
        {"no storage", true, false, Snap(own, "p", "h", R"({"level":1})"), "none none none none"},
        {"nothing stored", true, true, Snap(std::nullopt, std::nullopt, std::nullopt, nullptr),
         own + " none none none"},
        {"another account's", true, true, Snap(kOther, "p", "h", R"({"level":1})"),
         "none none none none"},
        {"no owner: taken over", true, true, Snap(std::nullopt, "p", "h", R"({"level":2})"),
         own + R"( p h {"level":2})"},
        {"empty owner: taken over", true, true, Snap("", "p", "h", R"({"level":2})"),
         own + R"( p h {"level":2})"},
        {"the account's own", true, true, Snap(own, "p", "h", R"({"level":3})"),
         own + R"( p h {"level":3})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored = *c.stored;
        // A null storage is a valid state and must lead to an empty snapshot, not to a failure.
        model.localSaveStorage = c.storage ? &storage : nullptr;
        const auto got = snapshotOf(settle(flow.loadLocalSave(c.account ? user : nullptr)));
        ASSERT_TRUE(got);
        EXPECT_EQ(Describe(*got), c.expected);
        // The stored save is never changed or written here.
        EXPECT_EQ(Describe(storage.stored), Describe(*c.stored));
    }
    EXPECT_EQ(storage.writes, 0);
    // The text appears once over all rows, so only the row without an account logs it.
    EXPECT_EQ(Lines(log, "info", "load-save"), "Local save not loaded, no local user");
}

TEST_F(UserFlowChoiceTest, ALocalSlotThatDoesNotReadFailsWithItsReason) {
    storage.failLoad = true;
    const auto got = settle(flow.loadLocalSave(user));
    ASSERT_TRUE(got->settled);
    EXPECT_FALSE(got->success);
    // A slot that cannot be read is not treated as empty at this level: the storage's own reason
    // reaches the caller.
    EXPECT_EQ(messageOf(got->value), "slot unreadable");
}

TEST_F(UserFlowChoiceTest, TheFirstRuleThatAppliesPicksTheWinner) {
    const std::string a = testing::kUid;
    const std::string merged = "merged";  // the hash of the winner's new data
    // Rules in order: no local data, no remote data, local hash equal to its parent, local parent
    // equal to the remote hash, then the scripts. The first four rows set an answer that
    // contradicts the winner, so a script asked too early would show. The winner gets the remote
    // hash as parent: with local "p h" and remote "r", a local win ends as "r h", or with a new
    // hash if the merge changed the data.
    const struct {
        const char* name;
        const MergeType& type;
        SnapshotPtr local;
        SnapshotPtr remote;
        const char* answer;
        const char* changed;
        const char* winner;
        std::string rules;
        std::string result;
        // The merge line names the winner's level first, because the winner is the base: "5 7"
        // means remote 5 takes in local 7. An account merge never asks for a direction; the other
        // account always wins there and receives the progress.
        std::string calls;
    } cases[] = {
        {"no local data", MergeType::LoginConflict, Snap(a, "p", "h", nullptr),
         Snap(a, "r", "r", R"({"level":5})"), "'mine'", "true", "remote",
         "No local data, override with remote", a + R"( r r {"level":5})", ""},
        {"no remote data", MergeType::LoginConflict, Snap(a, "p", "h", R"({"level":3})"),
         Snap(a, std::nullopt, std::nullopt, nullptr), "'their'", "true", "local",
         "No remote data, continue with local", a + R"( none h {"level":3})", ""},
        {"unchanged local save of the same account", MergeType::LoginConflict,
         Snap(a, "h", "h", R"({"level":9})"), Snap(a, "r", "r", R"({"level":5})"), "'mine'", "true",
         "remote", "Local data is clear, override with remote", a + R"( r r {"level":5})", ""},
        {"changes on top of the cloud state", MergeType::LoginConflict,
         Snap(a, "r", "h", R"({"level":3})"), Snap(a, "r", "r", R"({"level":5})"), "'their'",
         "true", "local", "Remote hash is local parent hash, continue with local",
         a + R"( r h {"level":3})", ""},
        // Without hashes nothing shows that the local save is unchanged.
        {"local save without hashes", MergeType::LoginConflict,
         Snap(a, std::nullopt, std::nullopt, R"({"level":3})"), Snap(a, "r", "r", R"({"level":5})"),
         "'mine'", "false", "local", "Data-aware merge required | User selected local state",
         a + R"( r none {"level":3})", "direction login_conflict | merge login_conflict 3 5"},
        {"both changed, kept local as it was", MergeType::LoginConflict,
         Snap(a, "p", "h", R"({"level":3})"), Snap(a, "r", "r", R"({"level":5})"), "'mine'",
         "false", "local", "Data-aware merge required | User selected local state",
         a + R"( r h {"level":3})", "direction login_conflict | merge login_conflict 3 5"},
        {"both changed, merged into local", MergeType::LoginConflict,
         Snap(a, "p", "h", R"({"level":3})"), Snap(a, "r", "r", R"({"level":5})"), "'mine'", "true",
         "local", "Data-aware merge required | User selected local state",
         a + " r " + merged + R"( {"level":5})",
         "direction login_conflict | merge login_conflict 3 5"},
        {"both changed, merged into remote", MergeType::LoginConflict,
         Snap(a, "p", "h", R"({"level":7})"), Snap(a, "r", "r", R"({"level":5})"), "'their'",
         "true", "remote", "Data-aware merge required | User selected remote state",
         a + " r " + merged + R"( {"level":7})",
         "direction login_conflict | merge login_conflict 5 7"},
        // An account switch: the local save is unchanged since its own account's last cloud
        // exchange, yet its progress reaches the other account through the merge.
        {"account switch with an unchanged local save", MergeType::AccountMerge,
         Snap(a, "h", "h", R"({"level":7})"), Snap(kOther, "r", "r", R"({"level":2})"), "'mine'",
         "true", "remote", "Data-aware merge required | User selected remote state",
         std::string(kOther) + " r " + merged + R"( {"level":7})", "merge account_merge 2 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetGlobal(*lua, "answer", c.answer);
        SetGlobal(*lua, "changed", c.changed);
        // The traces are compared as a whole, so lines of the previous row must be gone.
        log.lines.clear();
        // Built before the merge, since the merge may write a new hash into the very snapshot
        // named here.
        const std::string running = "Running merge for local=" + Shown(c.local->hash) +
                                    " and remote=" + Shown(c.remote->hash);
        const auto got = snapshotOf(settle(flow.mergeSnapshots(c.type, c.local, c.remote)));
        ASSERT_TRUE(got);
        // The winner is one of the two objects itself.
        EXPECT_EQ(got, std::string(c.winner) == "local" ? c.local : c.remote);
        // New data come with their own hash, shown as "merged".
        PlayerStateSnapshot shown = *got;
        // New data are hashed with SHA1 over their bytes, which would be unreadable in the table.
        // The short hashes used there cannot equal such a digest, so rows without new data keep
        // their own text.
        if (shown.data && shown.hash == kestrel::SHA1::hexDigest(shown.data->view()))
            shown.hash = merged;
        EXPECT_EQ(Describe(shown), c.result);
        EXPECT_EQ(Lines(log, "trace", "user"), running + " | " + c.rules);
        EXPECT_EQ(Calls(*lua), c.calls);
    }
}

TEST_F(UserFlowChoiceTest, AFailedSaveMergeFailsAndChangesNeitherSnapshot) {
    // The answer is still "unknown", so the flow turns to the player's choice, and that script now
    // raises an error.
    SetGlobal(*lua, "select_raises", "true");
    const auto local = Snap(testing::kUid, "p", "h", R"({"level":3})");
    const auto remote = Snap(testing::kUid, "r", "r", R"({"level":5})");
    const std::string before = Describe(*local) + " / " + Describe(*remote);
    const auto got = settle(flow.mergeSnapshots(MergeType::LoginConflict, local, remote));
    ASSERT_TRUE(got->settled);
    EXPECT_FALSE(got->success);
    // The reason given is the general "lua error"; the script's own text is not the message.
    EXPECT_EQ(messageOf(got->value), "lua error");
    // Neither parent nor data may be half written when the merge fails, so both snapshots are
    // compared with their state before it.
    EXPECT_EQ(Describe(*local) + " / " + Describe(*remote), before);
}

TEST_F(UserFlowChoiceTest, AFetchResultContinuesWithLocalOrMergesByItsStatus) {
    const std::string a = testing::kUid;
    const struct {
        // The status alone decides for the first three: empty drops the parent, not modified keeps
        // "p", and same device moves the parent to the cloud hash "c". Only a full response leads
        // to a merge, and an unknown status is refused.
        FetchResult result;
        const char* parent;
        std::string traces;
        std::string outcome;
    } cases[] = {
        {FetchResult::Empty(a), "p", "Remote save empty - continue with local",
         "local " + a + R"( none h {"level":3})"},
        {FetchResult::NotModified(a, "c", "d"), "p",
         "Remote save not modified - continue with local", "local " + a + R"( p h {"level":3})"},
        {FetchResult::SameDevice(a, "c", "d"), "p", "Remote save from the same device",
         "local " + a + R"( c h {"level":3})"},
        // The cloud save that it yields to is a new object that descends from itself.
        {FetchResult::FullResponse(a, "c", "d", Bytes(R"({"level":8})")), "c",
         "Got remote save, need to perform a merge | Running merge for local=h and remote=c | "
         "Remote hash is local parent hash, continue with local",
         "local " + a + R"( c h {"level":3})"},
        {FetchResult::FullResponse(a, "x", "d", Bytes(R"({"level":8})")), "p",
         "Got remote save, need to perform a merge | Running merge for local=h and remote=x | "
         "Data-aware merge required | User selected remote state",
         "remote " + a + R"( x x {"level":8})"},
        {FetchResult{"stale", std::nullopt, std::nullopt, std::nullopt, a}, "p", "",
         "rejected invalid fetch result stale"},
    };
    // The scripts would always choose the remote side, so the row in which a full response still
    // yields to local shows that the parent rule came first.
    SetGlobal(*lua, "answer", "'their'");
    SetGlobal(*lua, "changed", "false");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.status);
        log.lines.clear();
        // A new snapshot for each row, because the flow writes the new parent into the object it
        // is given.
        const auto local = Snap(a, c.parent, "h", R"({"level":3})");
        const auto got =
            settle(flow.mergeSnapshotToFetchResult(MergeType::LoginConflict, local, c.result));
        ASSERT_TRUE(got->settled);
        std::string outcome = "rejected " + messageOf(got->value);
        if (got->success) {
            const auto s = got->value.objectAs<PlayerStateSnapshot>();
            ASSERT_TRUE(s);
            // Compares the pointers and not the contents: a local win must hand back the same
            // object, while the remote one is built from the response.
            outcome = std::string(s == local ? "local " : "remote ") + Describe(*s);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(Lines(log, "trace", "user"), c.traces);
    }
}

// The cloud side, against the fake game server.
class UserFlowServerTest : public testing::SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // The base SetUp may have skipped the test, and then there is no server whose address
        // could be used.
        if (IsSkipped())
            return;
        model.saves.configure(SaveService::Settings{fake->url()});
        LoadScripts(*lua);
        model.luaState = lua.get();
        model.localSaveStorage = &storage;
        // Created once the model is complete and dropped in TearDown before the base class takes
        // its parts down.
        flow = std::make_unique<UserFlow>(model, draws);
    }
    void TearDown() override {
        flow.reset();
        SaveServerTest::TearDown();
    }

    // A fresh account with a cloud chain of its own, replacing the current one.
    void freshAccount() {
        // Static, so the number goes on across the tests of one run and no uid comes up twice. The
        // first 38 characters plus two digits keep the length at 40; counting from 10 gives 90
        // such uids.
        static int accounts = 0;
        uid = std::string(testing::kUid).substr(0, 38) + std::to_string(10 + accounts++);
        fake->auth.addAccount(uid, testing::kKey);
        // The old account is ended first, so that only one account works on the model from here
        // on.
        user->dispose();
        user = UserState::FromSharedObject(
            model,
            Record{{"uid", uid}, {"pkey", testing::kKey}, {"token", fake->auth.issueToken(uid)}});
    }
    // Stores under the current `uid`, so freshAccount() has to run before this for the save to
    // reach the new account.
    void cloud(const std::string& hash, const std::string& device, const char* json) {
        fake->putSave(uid, {hash, "c0", device, kestrel::Base64::encode(Bytes(json))});
    }
    // An untouched account reads as "null none": no player data and no cloud state to build on.
    std::string saved() {
        return kestrel::DeterministicJSON::Stringify(user->save().readLocalPlayerState()) + " " +
               user->save().getParentHash().value_or("none");
    }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    StoredSave storage;
    // Both ends of the range and its middle, used in turn for the pauses between cloud reads.
    Draws draws{{0.0, 0.5, 0.999}};
    std::unique_ptr<UserFlow> flow;
    std::string uid = testing::kUid;
};

TEST_F(UserFlowServerTest, FourCloudReadsOneToFourSecondsApartThenTheLastReason) {
    // Four refusals for four reads. The last one differs, so the test can tell which reason is
    // passed on.
    fake->refuse("read", Record{{"code", "internal"}}, 3);
    fake->refuse("read", Record{{"code", "overloaded"}}, 1);
    mark();
    auto got = watch(flow->loadRemoteSave(user));
    // The pauses are 1000, 2500 and 3997 ms, so the reads come at 0, 1000, 3500 and 7497 ms and
    // the result well before the 20 seconds.
    ASSERT_TRUE(runUntilWithin([&] { return got->settled; }, 20));
    EXPECT_FALSE(got->success);
    // Pauses of 1 + 3 r seconds for the draws 0, 0.5 and 0.999; none after the last read.
    EXPECT_EQ(saveCalls(), (std::vector<int64_t>{0, 1000, 3500, 7497}));
    // Three draws for four reads: a fourth would mean a pause after the last failure, which nobody
    // needs.
    EXPECT_EQ(draws.count, 3u);
    EXPECT_NE(Rendered(got->value).find("overloaded"), std::string::npos) << Rendered(got->value);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 4u);
    for (size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i].sender, "load-save");
        EXPECT_EQ(warnings[i].tmpl, "Failed to load remote save: $(err)");
        // Each failed read leaves its own warning with its own reason, the last included.
        EXPECT_NE(warnings[i].text.find(i < 3 ? "internal" : "overloaded"), std::string::npos)
            << warnings[i].text;
    }
    EXPECT_EQ(Lines(log, "trace", "load-save"),
              "Trying for remote save at attempt 1... | Trying for remote save at attempt 2... | "
              "Trying for remote save at attempt 3... | Trying for remote save at attempt 4...");
    // Nothing to compare against: no device id and no hash.
    for (const auto& call : fake->calls()) {
        ASSERT_EQ(call.method, "read");
        EXPECT_EQ(call.args.find("device_id")->asString(), "");
        EXPECT_EQ(call.args.find("hash")->asString(), "");
    }
    // Loading the remote save only returns a snapshot. The account's own save has not been
    // touched.
    EXPECT_EQ(user->save().sequence(), 0);
}

TEST_F(UserFlowServerTest, TheCloudSaveBelongsToTheAccountWhateverItsStatus) {
    const struct {
        const char* name;
        bool stored;
        std::string expected;
    } cases[] = {
        {"nothing in the cloud", false, "none none none"},
        {"a cloud save", true, R"(c1 c1 {"level":4})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a cloud without history, or the save of one row would be found by the
        // next.
        freshAccount();
        if (c.stored)
            cloud("c1", "elsewhere", R"({"level":4})");
        // One failed read first: the second attempt answers.
        fake->refuse("read", Record{{"code", "internal"}}, 1);
        auto got = watch(flow->loadRemoteSave(user));
        // There is one pause, at most just under 4 seconds: the first row draws 0 and waits 1
        // second, the second draws 0.5 and waits 2.5.
        ASSERT_TRUE(runUntilWithin([&] { return got->settled; }, 10));
        ASSERT_TRUE(got->success) << messageOf(got->value);
        const auto s = got->value.objectAs<PlayerStateSnapshot>();
        ASSERT_TRUE(s);
        // The uid is set even when the cloud holds nothing. A found save names its own hash as
        // parent too, as nothing has changed since it was committed.
        EXPECT_EQ(Describe(*s), uid + " " + c.expected);
    }
}

TEST_F(UserFlowServerTest, TheStartUpMergeContinuesByTheCloudAnswer) {
    const struct {
        const char* name;
        // The stored local save: owner (empty: the account), parent, hash, data.
        const char* owner;
        const char* parent;
        const char* hash;
        const char* json;
        // The cloud head: hash, committed here, data; none without a hash.
        const char* cloudHash;
        // Decides whether the cloud save carries this device's id. If it does, it is this device's
        // own earlier commit and the local save goes on without a merge.
        bool here;
        const char* answer;
        std::string traces;
        std::string saved;
    } cases[] = {
        {"cloud empty: no parent any more", "", "c0", "l1", R"({"level":3})", nullptr, false,
         "'mine'", "Remote save empty - continue with local", R"({"level":3} none)"},
        {"cloud not moved", "", "c1", "l1", R"({"level":3})", "c1", false, "'mine'",
         "Remote save not modified - continue with local", R"({"level":3} c1)"},
        {"cloud save from this device", "", "c0", "l1", R"({"level":3})", "c2", true, "'mine'",
         "Remote save from the same device - continue with local", R"({"level":3} c2)"},
        {"unchanged local save, newer cloud save", "", "l1", "l1", R"({"level":3})", "c3", false,
         "'mine'",
         "Got remote save, need to perform a merge | Running merge for local=l1 and remote=c3 | "
         "Local data is clear, override with remote",
         R"({"level":6} c3)"},
        {"another account's local save", kOther, "c0", "l1", R"({"level":9})", "c4", false,
         "'mine'",
         "Got remote save, need to perform a merge | Running merge for local=null and "
         "remote=c4 | No local data, override with remote",
         R"({"level":6} c4)"},
        {"both changed: merged into local", "", "c0", "l1", R"({"level":8})", "c5", false, "'mine'",
         "Got remote save, need to perform a merge | Running merge for local=l1 and remote=c5 | "
         "Data-aware merge required | User selected local state",
         R"({"level":8} c5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        SetGlobal(*lua, "answer", c.answer);
        // Tests the first character: an empty owner becomes the fresh uid, otherwise the foreign
        // one is stored.
        storage.stored = *Snap(*c.owner ? c.owner : uid, c.parent, c.hash, c.json);
        if (c.cloudHash)
            cloud(c.cloudHash, c.here ? deviceId() : "elsewhere", R"({"level":6})");
        log.lines.clear();
        auto got = watch(flow->mergeSaves(user, 10));
        ASSERT_TRUE(runUntilWithin([&] { return got->settled; }, 5));
        ASSERT_TRUE(got->success) << messageOf(got->value);
        // The promise gives back the same account object, now holding the chosen save.
        EXPECT_EQ(UserFlow::AccountOf(got->value), user);
        // The cloud data always have level 6, so the level tells which side won. When both
        // changed, the greater of 8 and 6 is kept with the cloud hash "c5" as the new parent.
        EXPECT_EQ(saved(), c.saved);
        EXPECT_EQ(Lines(log, "trace", "user"),
                  "Start loading remote save | Remote save loaded | " + c.traces);
        // The read named this device and the local parent.
        const auto calls = fake->calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().args.find("device_id")->asString(), deviceId());
        const Value* hash = calls.back().args.find("hash");
        ASSERT_TRUE(hash);
        // A foreign local save is replaced by an empty snapshot before the request, so its parent
        // must not be sent; the server would otherwise compare with a state of another account.
        EXPECT_EQ(hash->isString() ? hash->asString() : "null", *c.owner ? "null" : c.parent);
    }
}

TEST_F(UserFlowServerTest, AFailedStartUpMergeFailsWithItsReasonAndResetsNothing) {
    const struct {
        const char* name;
        // The time allowed for the cloud read, in seconds. Zero always ends in a timeout, even
        // with a server that answers at once.
        double wait;
        bool refused;
        bool selectRaises;
        std::string reason;
        std::string lastTrace;
    } cases[] = {
        // The cloud answers at once, yet a wait of 0 is always lost.
        {"no wait", 0, false, false, "timeout", "Failed to load remote save: timeout"},
        {"read refused", 10, true, false, "overloaded", "Failed to load remote save: "},
        {"save merge failed", 10, false, true, "lua error", "User selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // Local parent "c0" and hash "l1" against cloud hash "c9": both sides changed, so no
        // simple rule applies and the last row really reaches the failing script.
        storage.stored = *Snap(uid, "c0", "l1", R"({"level":3})");
        cloud("c9", "elsewhere", R"({"level":6})");
        if (c.refused)
            fake->refuse("read", Record{{"code", "overloaded"}}, 1);
        // Set in both directions for each row, since the context and its globals are shared by the
        // whole loop.
        SetGlobal(*lua, "select_raises", c.selectRaises ? "true" : "false");
        log.lines.clear();
        auto got = watch(flow->mergeSaves(user, c.wait));
        ASSERT_TRUE(runUntilWithin([&] { return got->settled; }, 5));
        EXPECT_FALSE(got->success);
        EXPECT_NE(Rendered(got->value).find(c.reason), std::string::npos) << Rendered(got->value);
        // A late answer changes nothing either.
        runFor(1);
        // Sequence 0 and an empty save show that nothing was applied. A failed start must leave
        // the account as it was, so a later one can try again.
        EXPECT_EQ(user->save().sequence(), 0);
        EXPECT_EQ(saved(), "null none");
        EXPECT_EQ(fake->count("commit"), 0u);
        const std::string traces = Lines(log, "trace", "user");
        // "User selected" only marks the row in which the read succeeded and the merge failed;
        // that failure must not be logged as a failed read. The other rows must contain their
        // text.
        if (std::string(c.lastTrace) == "User selected")
            EXPECT_EQ(traces.find("Failed to load remote save"), std::string::npos) << traces;
        else
            EXPECT_NE(traces.find(c.lastTrace), std::string::npos) << traces;
    }
    EXPECT_EQ(storage.writes, 0);
}

TEST_F(UserFlowServerTest, ACloudReadSlowerThanTheWaitTimesOut) {
    storage.stored = *Snap(uid, "c0", "l1", R"({"level":3})");
    fake->stall("read");
    mark();
    auto got = watch(flow->mergeSaves(user, 2));
    // Time is moved only after the read has reached the server, so the timeout meets a request
    // that is really under way.
    waitFor([&] { return fake->count("read") == 1; });
    // Stays just below the limit: 1990 ms of 2000 must not settle it, and the next 20 ms bring it
    // to 2010.
    host.tick(1990);
    frame(0);
    EXPECT_FALSE(got->settled);
    host.tick(20);
    for (int i = 0; i < 5 && !got->settled; ++i)
        frame(0);
    ASSERT_TRUE(got->settled);
    EXPECT_FALSE(got->success);
    EXPECT_EQ(messageOf(got->value), "timeout");
    // The answer now comes after the timeout. Waiting for the request to end proves that it was
    // received and still not applied to the account.
    fake->release("read");
    waitFor([&] { return client.active() == 0; });
    frame(0);
    EXPECT_EQ(user->save().sequence(), 0);
}

// A local save that does not read is no local save: the start-up takes the other slot or the
// cloud save, with a warning naming the damaged slot, instead of failing on every start.
TEST_F(UserFlowServerTest, ADamagedLocalSlotGivesWayToTheOtherSlotOrTheCloud) {
    const struct {
        const char* name;
        // Chooses between the two kinds of local storage: slots kept by the browser page or
        // records of the platform.
        bool page;
        bool damaged0;
        bool damaged1;
        bool only0;  // slot 1 holds nothing
        std::string saved;
        std::vector<std::string> warnings;
    } cases[] = {
        {"records: the newer slot A damaged",
         false,
         true,
         false,
         false,
         R"({"level":8} c9)",
         {"gemvale/playerstate holds a save that does not read, gemvale/playerstate1 taken: "}},
        {"records: the newer slot B damaged",
         false,
         false,
         true,
         false,
         R"({"level":8} c9)",
         {"gemvale/playerstate1 holds a save that does not read, gemvale/playerstate taken: "}},
        {"records: both damaged",
         false,
         true,
         true,
         false,
         R"({"level":6} c9)",
         {"gemvale/playerstate holds a save that does not read, no local save taken: ",
          "gemvale/playerstate1 holds a save that does not read, no local save taken: "}},
        {"records: the only slot damaged",
         false,
         true,
         false,
         true,
         R"({"level":6} c9)",
         {"gemvale/playerstate holds a save that does not read, no local save taken: "}},
        {"page: the newer slot 0 damaged",
         true,
         true,
         false,
         false,
         R"({"level":8} c9)",
         {"State 0 holds a save that does not read, state 1 taken: "}},
        {"page: the newer slot 1 damaged",
         true,
         false,
         true,
         false,
         R"({"level":8} c9)",
         {"State 1 holds a save that does not read, state 0 taken: "}},
        {"page: both damaged",
         true,
         true,
         true,
         false,
         R"({"level":6} c9)",
         {"State 0 holds a save that does not read, no local save taken: ",
          "State 1 holds a save that does not read, no local save taken: "}},
        {"page: the only slot damaged",
         true,
         true,
         false,
         true,
         R"({"level":6} c9)",
         {"State 0 holds a save that does not read, no local save taken: "}},
    };
    testing_support::FakePage page;
    save_testing::FakeSaveSlots slots{page};
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    // Declared before `restores` and so destroyed after it: the model's pointer is cleared while
    // the storage still exists.
    std::unique_ptr<ILocalSaveStorage> local;
    // Whatever happens, nothing reaches the page or the storage once they are gone.
    struct Restores {
        testing::FakeUserModel& model;
        // Runs on every way out, also after a failed ASSERT, which returns from the test at once.
        ~Restores() {
            model.localSaveStorage = nullptr;
            JSApi::SetInstance(nullptr);
        }
    } restores{model};
    // When a good slot is found, both sides have changed and the scripts are asked. With "mine"
    // the local level 8 wins and takes parent "c9"; level 6 therefore means no local save was
    // used.
    SetGlobal(*lua, "answer", "'mine'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshAccount();
        // Both kinds of storage are emptied, so a row with a single slot does not find the second
        // one of an earlier row.
        records.records.clear();
        slots.texts.clear();
        const kestrel::ByteArray good = Bytes(R"({"level":8})");
        // Not valid save data, so the damage shows only when the contents are parsed; the slot's
        // other fields stay readable.
        const kestrel::ByteArray broken = kestrel::ByteArray::fromString("{broken");
        // The damaged slot is always the newer one, which a read would take.
        for (int slot = 0; slot < (c.only0 ? 1 : 2); ++slot) {
            const bool damaged = slot == 0 ? c.damaged0 : c.damaged1;
            // The higher number marks the newer slot. If both are damaged they get the same
            // number, and the order does not matter as neither can be taken.
            const int64_t order = damaged ? 2 : 1;
            if (c.page) {
                BrowserSaveRecord record;
                record.state = damaged ? broken : good;
                record.hash = damaged ? "bad" : "l1";
                record.parent = "c0";
                record.uid = uid;
                // The page's slots are ordered by time, 200 for the damaged one against 100, while
                // the records further down use the sequence number directly.
                record.ts = 100 * order;
                slots.texts[{"", slot}] = {record.encode()};
            } else {
                SlotRecordEntries record;
                record.hasState = true;
                record.state = damaged ? broken : good;
                record.hash = damaged ? "bad" : "l1";
                record.parent = "c0";
                record.uid = uid;
                record.seq = order;
                records.records[std::string(slot == 0 ? "gemvale/playerstate"
                                                      : "gemvale/playerstate1") +
                                "@/"] = record.write();
            }
        }
        cloud("c9", "elsewhere", R"({"level":6})");
        if (c.page)
            local = std::make_unique<BrowserPlayerStorage>(std::nullopt);
        else
            local = std::make_unique<SharedObjectPlayerStorage>(std::nullopt);
        // The storage of the previous row has just been replaced and destroyed, so the model has
        // to get the new pointer before anything loads.
        model.localSaveStorage = local.get();
        log.lines.clear();
        auto got = watch(flow->mergeSaves(user, 10));
        ASSERT_TRUE(runUntilWithin([&] { return got->settled; }, 5));
        // The damaged slot must not fail the start-up, unlike a storage whose load is rejected as
        // a whole.
        ASSERT_TRUE(got->success) << messageOf(got->value);
        EXPECT_EQ(saved(), c.saved);
        std::vector<std::string> warnings;
        for (const auto& line : log.at("warning"))
            if (line.sender == (c.page ? "browser-save" : "local-save"))
                warnings.push_back(line.text);
        // The order in which the slots are checked is not part of the rule. The expected lists are
        // already sorted, since a space comes before the digit 1.
        std::sort(warnings.begin(), warnings.end());
        ASSERT_EQ(warnings.size(), c.warnings.size());
        // rfind from position 0 asks whether the warning begins with the expected text. The
        // parser's own reason follows and is left open.
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warnings[i] + "save data: ", 0), 0u) << warnings[i];
        user->dispose();
        // Gives work still queued for this account time to run before the next row replaces the
        // storage.
        runFor(0.1);
    }
}

}  // namespace
}  // namespace match3
