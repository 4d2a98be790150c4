// The daily challenge functions of "core.game.model" as the scripts call them, over the hub's
// current account and the fake daily service: what each resumes its coroutine with, the
// conversions of its arguments, the forcing functions and the account's replacement.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelModulePreload.h"
#include "analytics/Analytics.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "platform/LocalRecords.h"
#include "serialize/DeterministicJSON.h"
#include "support/FakeAuthServer.h"
#include "support/FakeDailyServer.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3::dailylua {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";
// From tests/tools/daily_golden.py: challenge "daily-1", this replay, kUid, score 1234.
constexpr const char* kReplay = "eJxjYGBgAAAABAAB";
// The id belongs to the challenge, replay, uid and score together, so a change to one of them here
// needs a newly generated id.
constexpr const char* kPlainAttempt = "04e3e1ef8924fa26895af22ace45a0779ea1e89d";

// Runs f(...) in a coroutine; out[name] holds what it resumed with.
constexpr const char* kScripts = R"(
out = {}
function run(name, f, ...)
    local args = table.pack(...)
    async(function()
        local ok, v = f(table.unpack(args, 1, args.n))
        out[name] = {ok = ok, v = v}
    end)
end
)";

// Places a GameModel over a fake daily server and swaps three process-wide things for the test:
// the local records, the analytics and the daily service's settings. Time moves only through
// `frame` and `runUntil`, which lets tests state exactly when a waiting call goes out.
class LuaDailyTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        // `install` returns the records in use until now. They are kept so that TearDown can put
        // them back, and the swap comes before the model so that the model works with the memory
        // records.
        previousRecords_ = LocalRecords::install(&records_);
        kestrel::Analytics::Install(analytics_);
        auth_ = std::make_unique<testing_support::FakeAuthServer>();
        auth_->addAccount(kUid, kKey);
        authService_.configure(AuthService::Settings::Fixed(auth_->url(), {}));
        server_ = std::make_unique<testing_support::FakeDailyServer>(auth_->game, *auth_);
        // `Configured()` gives access to shared settings. The old ones are copied before the next
        // line overwrites them.
        previousDaily_ = DailyService::Configured();
        DailyService::Configured() = DailyService::Settings{server_->url(), "fixture suffix 18!"};
        lua_->openLibs();
        model_ = std::make_unique<GameModel>(lua_, authService_, SaveService::Settings{}, nullptr);
        // The module asks for the model through a function, so it can be built here without
        // holding a pointer of its own.
        modeltest::PreloadModelModule(
            *lua_, std::make_shared<LuaGameModelModule>(
                       LuaGameModelModule::MatchServices{},
                       LuaGameModelModule::ModelServices{[this] { return model_.get(); }, {}}));
        lua_->require(LuaGameModelModule::Name, 1);
        lua_->setGlobal("model");
        lua_->loadString(kScripts);
        lua_->call(0, 0);
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // No request may be left running when the model and the server it talks to are taken down.
        runUntil([&] { return client.active() == 0; });
        // The model goes first, while the fake server, the recording analytics and the memory
        // records are still installed; the shared state is restored only after it.
        model_.reset();
        frame(0);
        server_.reset();
        DailyService::Configured() = previousDaily_;
        kestrel::Analytics::Install(nullptr);
        LocalRecords::install(previousRecords_);
    }

    // Each call makes a new UserState with a newly issued token for the same uid. Calling it twice
    // therefore gives two different account objects for one player.
    std::shared_ptr<UserState> account() {
        return UserState::FromSharedObject(
            *model_, Record{{"uid", kUid}, {"pkey", kKey}, {"token", auth_->issueToken(kUid)}});
    }
    void run(const std::string& source) {
        lua_->loadString(source);
        lua_->call(0, 0);
    }
    // "<ok> <value>" of the named run, or "" while it waits.
    std::string result(const std::string& name) {
        const Value entry = kestrel::luatest::Eval(*lua_, "return out['" + name + "']");
        if (!entry.isRecord())
            return "";
        const Value* ok = entry.asRecord()->find("ok");
        // A missing `v` means the coroutine was resumed with nil, as for a replay that does not
        // exist, which reads "true nil".
        const Value* v = entry.asRecord()->find("v");
        return kestrel::JsonText::compact(ok ? *ok : Value()) + " " +
               (v ? kestrel::DeterministicJSON::Stringify(*v) : "nil");
    }
    // `urls` and `starts` of the client belong together by index. Requests to other addresses,
    // such as the auth server's, are left out, and each start is given in milliseconds after
    // `origin`.
    std::vector<int64_t> dailyStarts(int64_t origin) const {
        std::vector<int64_t> out;
        for (size_t i = 0; i < client.urls.size(); ++i)
            if (client.urls[i] == server_->url())
                out.push_back(client.starts[i] - origin);
        return out;
    }

    kestrel::testsupport::MemoryRecords records_;
    LocalRecords* previousRecords_ = nullptr;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics_ =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::unique_ptr<testing_support::FakeAuthServer> auth_;
    AuthService authService_{AuthService::Settings{}};
    std::unique_ptr<testing_support::FakeDailyServer> server_;
    DailyService::Settings previousDaily_;
    std::shared_ptr<kestrel::LuaContext> lua_ = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> model_;
};

TEST_F(LuaDailyTest, WithoutAnAccountEveryFunctionRaisesBeforeAnythingStarts) {
    if (IsSkipped())
        return;
    // All six functions get the same arguments, which do not fit each of them:
    // UpdateDailyLeaderboard finds a text where its list belongs. The expected error is still the
    // missing account, so that check comes before the conversion of arguments.
    for (const char* function :
         {"SubmitDailyRecord", "UpdateDailyLeaderboard", "ForceUpdateDailyLeaderboard",
          "FinishDailyChallenge", "ForceFinishDailyChallenge", "LoadDailyReplay"}) {
        SCOPED_TRACE(function);
        // `out.error` is reused by each round. The message contains the function's name, so one
        // left over from the round before cannot pass for the current one.
        run(std::string("async(function() local ok, e = pcall(model.") + function +
            ", {}, 'daily-1', {}, 3) out.error = e end)");
        frame(0);
        EXPECT_EQ(
            kestrel::luatest::Eval(*lua_, "return out.error"),
            Value(std::string("core.game.model.") + function + ": there is no current account"));
    }
    // A full second passes, the time a slot waits, so a call that had been queued despite the
    // error would show up as a request.
    frame(1000);
    EXPECT_TRUE(dailyStarts(0).empty());
}

TEST_F(LuaDailyTest, ArgumentsThatAreNoTablesAreRefusedByName) {
    if (IsSkipped())
        return;
    // With an account set, the calls get past the account check and reach the conversion of their
    // arguments.
    model_->setUser(account());
    // Each message names the function, the argument and the Lua type that was passed. The three
    // cases cover a text as the profile, a number as the list and a text as the preferred friends.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"model.SubmitDailyRecord, 'me', 'daily-1', 1, false, ''",
         "core.game.model.SubmitDailyRecord: the profile must be a table or nil, not string"},
        {"model.UpdateDailyLeaderboard, 'daily-1', 5, 3, false, nil",
         "core.game.model.UpdateDailyLeaderboard: the list must be a table or nil, not number"},
        {"model.FinishDailyChallenge, 'daily-1', {}, 3, 'u2'",
         "core.game.model.FinishDailyChallenge: the preferred friends must be a table or nil, "
         "not string"},
    };
    for (const auto& c : cases) {
        run(std::string("async(function() local ok, e = pcall(") + c.call + ") out.error = e end)");
        frame(0);
        EXPECT_EQ(kestrel::luatest::Eval(*lua_, "return out.error"), Value(c.error)) << c.call;
    }
    frame(1000);
    EXPECT_TRUE(dailyStarts(0).empty());
}

// The first of two submits before the slot resumes with "overriden", the second is the one
// call: 1234.9 goes out, and into the attempt id, as 1234.
TEST_F(LuaDailyTest, TwoSubmitsResumeWithOverridenAndTrue) {
    if (IsSkipped())
        return;
    model_->setUser(account());
    // Both submits are in one script, so no frame passes between them and the second finds the
    // first still waiting.
    run(std::string("run('a', model.SubmitDailyRecord, {n = 1}, 'daily-1', 10, true, '") + kReplay +
        "') run('b', model.SubmitDailyRecord, {n = 1}, 'daily-1', 1234.9, true, '" + kReplay +
        "')");
    frame(0);
    // The replaced submit resumes without any answer from the server; a frame of zero length is
    // enough.
    EXPECT_EQ(result("a"), "false \"overriden\"");
    ASSERT_TRUE(runUntil([&] { return !result("b").empty(); }));
    EXPECT_EQ(result("b"), "true true");
    ASSERT_EQ(server_->submits().size(), 1u);
    const Record sent = server_->submits()[0];
    // The fraction is cut off, not rounded: 1234.9 would otherwise be sent as 1235, and the
    // attempt id on the next line would differ too.
    EXPECT_EQ(sent.find("score")->asNumber(), 1234);
    EXPECT_EQ(sent.find("attempt_id")->asString(), kPlainAttempt);
    // The profile travels as JSON text inside the record, so the Lua table {n = 1} arrives as a
    // string.
    EXPECT_EQ(sent.find("profile")->asString(), "{\"n\":1}");
}

TEST_F(LuaDailyTest, LeaderboardsReplaysAndFailuresReachTheScripts) {
    if (IsSkipped())
        return;
    model_->setUser(account());
    // The answer to "update" is fixed in advance, and the script should receive it unchanged as a
    // Lua table.
    server_->answer("update", Record{{"top", kestrel::ValueArray{Record{{"uid", "u2"}}}}});
    // The friends list mixes a table with a uid, a table without one and a plain text. Only "u2"
    // is sent on, as the check of `prefered_friends` below shows; the other two entries are
    // dropped without an error.
    run("run('top', model.UpdateDailyLeaderboard, 'daily-1', {'a'}, 3, false, "
        "{{uid = 'u2'}, {name = 'x'}, 'u3'})");
    ASSERT_TRUE(runUntil([&] { return !result("top").empty(); }));
    EXPECT_EQ(result("top"), R"(true {"top":[{"uid":"u2"}]})");
    // The next batch fails as a whole. The script then gets false with a record of code and data,
    // not a plain text as in the case of a replaced submit.
    server_->failBatches(1);
    run("run('lost', model.UpdateDailyLeaderboard, 'daily-1', nil, 3, true, nil)");
    ASSERT_TRUE(runUntil([&] { return !result("lost").empty(); }));
    EXPECT_EQ(result("lost"), R"(false {"code":"session_error","data":"got_no_response"})");
    // The failed batch adds no entry, so the one recorded call is the first update, and its
    // arguments are the ones examined here.
    const std::vector<testing_support::ScriptedService::Call> calls = server_->calls();
    ASSERT_EQ(calls.size(), 1u) << "the failed batch is never answered";
    ASSERT_TRUE(calls[0].args.find("prefered_friends"));
    EXPECT_EQ(kestrel::JsonText::compact(*calls[0].args.find("prefered_friends")), R"(["u2"])");
    EXPECT_EQ(kestrel::JsonText::compact(*calls[0].args.find("list")), R"(["a"])");

    // A replay the server does not have is a success without a value, so a script must test the
    // value as well as `ok`.
    run("run('none', model.LoadDailyReplay, 'u9', 'daily-1')");
    ASSERT_TRUE(runUntil([&] { return !result("none").empty(); }));
    EXPECT_EQ(result("none"), "true nil");
    // No answer was set for the finish, so the script receives an empty top list.
    run("run('finish', model.FinishDailyChallenge, 'daily-1', {}, 5, nil)");
    ASSERT_TRUE(runUntil([&] { return !result("finish").empty(); }));
    EXPECT_EQ(result("finish"), R"(true {"top":[]})");
}

// A forced update or finish goes out when it is forced, not after its slot's second.
TEST_F(LuaDailyTest, TheForcingFunctionsReleaseTheWaitingSlot) {
    if (IsSkipped())
        return;
    model_->setUser(account());
    for (const char* kind : {"Update", "Finish"}) {
        SCOPED_TRACE(kind);
        // The clock keeps running from one round to the next, so each round measures from its own
        // beginning.
        const int64_t before = host.clock().nowMs();
        run(std::string(kind) == "Update"
                ? "run('u', model.UpdateDailyLeaderboard, 'daily-1', {}, 3, false, nil)"
                : "run('f', model.FinishDailyChallenge, 'daily-1', {}, 3, nil)");
        // 300 milliseconds are less than the second a slot waits, so the call is still held back
        // when it is forced.
        frame(300);
        run(std::string("model.Force") + kind +
            (std::string(kind) == "Update" ? "DailyLeaderboard()" : "DailyChallenge()"));
        ASSERT_TRUE(
            runUntil([&] { return !result(std::string(kind) == "Update" ? "u" : "f").empty(); }));
        // The list also contains the requests of the earlier round, so only the last one counts.
        // If the round began at 5000, the request must have started at 5300; an unforced one would
        // start at 6000.
        EXPECT_EQ(dailyStarts(before).back(), 300);
    }
}

TEST_F(LuaDailyTest, ReplacingTheAccountResumesItsPendingSubmitWithDailyDisposed) {
    if (IsSkipped())
        return;
    model_->setUser(account());
    run(std::string("run('a', model.SubmitDailyRecord, {}, 'daily-1', 5, false, '") + kReplay +
        "')");
    frame(0);
    // The new account has the same uid but is another object, and that is enough to end the
    // pending work of the old one.
    model_->setUser(account());
    frame(0);
    EXPECT_EQ(result("a"), "false \"daily disposed\"");
    // Five seconds are well past the slot's delay, so a submit that had survived the replacement
    // would have reached the server by now.
    frame(5000);
    ASSERT_TRUE(runUntil([&] { return client.active() == 0; }));
    EXPECT_EQ(server_->count("submit"), 0u);
}

}  // namespace
}  // namespace match3::dailylua
