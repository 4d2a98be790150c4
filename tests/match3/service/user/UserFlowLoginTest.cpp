/*
 * Checks which save and which account a player gets on each host, and what a login, logout or
 * account merge does to the current one. Static UserFlow rules are asked with explicit host
 * values, while the flow object reads them from the process-wide HostSession, so the fixtures copy
 * that session first and put it back afterwards. Promises are settled by pumping frames of fake
 * time by hand. The later fixtures add a fake game server and then a portal page, and their save
 * service must be pointed at the fake's address before a login runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../save/SaveServerRig.h"
#include "../social/PortalPageTest.h"
#include "FakeUserModel.h"
#include "config/DeveloperData.h"
#include "data/Base64.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserState.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "match3/service/yandex/YandexConnection.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

// A uid of 40 characters, the length a newly created account gets. It serves as the foreign owner
// of a stored save and as a plain account in the logout test.
constexpr const char* kOther = "ffffffffffffffffffffffffffffffffffffffff";

// A local save storage holding one stored snapshot, writes counted.
class StoredSave : public ILocalSaveStorage {
public:
    // Each load hands out a fresh copy of `stored`, so code that edits the loaded snapshot cannot
    // change what the next load returns.
    PromisePtr loadState() override {
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>(stored)));
    }
    // The snapshot passed in is dropped: `stored` keeps what the test put there, even after a
    // write.
    PromisePtr saveState(const PlayerStateSnapshot&) override {
        ++writes;
        return Promise::Resolve(true);
    }
    PlayerStateSnapshot stored;
    int writes = 0;
};

// The calls that return a promise all end in the virtual queryProfile(), which resolves to null
// here. A subclass that overrides only queryProfile() therefore changes the result of login(),
// queryFriends() and the others too.
class CountingFacebook : public IFacebookConnection {
public:
    PromisePtr queryProfile() override { return Promise::Resolve(Value(nullptr)); }
    PromisePtr login() override { return queryProfile(); }
    PromisePtr inviteFriends(const std::vector<std::string>&) override { return login(); }
    bool logout() override {
        ++logouts;
        return true;
    }
    PromisePtr queryFriends() override { return login(); }
    void listen(IFacebookListener*) override {}
    PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return login();
    }
    int logouts = 0;
};

class UserFlowLoginTest : public promise_testing::PromiseTest {
protected:
    // The session is copied before the test body runs, so a test may overwrite target and embedder
    // freely.
    UserFlowLoginTest() : saved_(HostSession::Instance()) {}
    // The session and the Facebook instance are process-wide and would leak into the next test.
    // The last frame runs while the model still exists, since members are destroyed only after
    // this body.
    ~UserFlowLoginTest() override {
        HostSession::Instance() = saved_;
        FacebookManager::ResetInstance();
        frame(0);
    }

    // Pumps at most 20 frames that advance the time by nothing, so a timer with a real delay does
    // not come due. The outcome can come back unsettled, which is why callers check `settled`.
    std::shared_ptr<promise_testing::Outcome> settle(const PromisePtr& promise) {
        auto outcome = watch(promise);
        for (int i = 0; i < 20 && !outcome->settled; ++i)
            frame(0);
        return outcome;
    }

    testing::FakeUserModel model;

private:
    HostSession saved_;
};

// The last entry, nullptr, stands for a host without an embed and is a case of its own in the
// rules. The list is kept by hand: an embed missing here is not covered by the loops over it.
const HostEmbed* const kEveryEmbed[] = {
    &HostEmbed::Facebook,
    &HostEmbed::VK,
    &HostEmbed::OK,
    &HostEmbed::MY,
    &HostEmbed::GameDistribution,
    &HostEmbed::Poki,
    &HostEmbed::Yandex,
    &HostEmbed::CrazyGames,
    &HostEmbed::Y8,
    &HostEmbed::GamePush,
    &HostEmbed::External,
    &HostEmbed::GooglePlay,
    &HostEmbed::MIGetApps,
    nullptr,
};

std::string Name(const HostEmbed* embed) {
    return embed ? embed->id : "none";
}

// The start-up save of a host as one word: "merge <wait>", "cloud", or the refusal.
std::string StartupSaveText(const HostTarget* target, const HostEmbed* embed, bool noServerSave) {
    // A host without a start-up save is refused by an exception. Turning its message into the
    // result lets one table hold waits, cloud rows and refusals alike.
    try {
        const auto rule = UserFlow::StartupSaveOf(target, embed, noServerSave);
        if (rule.kind == UserFlow::StartupSave::Remote)
            return "cloud";
        // The cast drops any fraction, so a wait of 20.0 reads "merge 20" and 20.5 would read the
        // same.
        return "merge " + std::to_string(static_cast<int>(rule.wait));
    } catch (const kestrel::Error& e) {
        return e.what();
    }
}

TEST_F(UserFlowLoginTest, TheStartUpSaveOfEveryWebEmbed) {
    // On the web the embed decides. Portals whose row says "cloud" take the server's save alone,
    // the others merge it with the local one and wait up to 20 seconds, and embeds meant for
    // applications are refused, as is no embed.
    const struct {
        const HostEmbed* embed;
        const char* save;
    } cases[] = {
        {&HostEmbed::External, "merge 20"},
        {&HostEmbed::GameDistribution, "merge 20"},
        {&HostEmbed::Poki, "merge 20"},
        {&HostEmbed::CrazyGames, "merge 20"},
        {&HostEmbed::Yandex, "merge 20"},
        {&HostEmbed::GamePush, "merge 20"},
        {&HostEmbed::Facebook, "cloud"},
        {&HostEmbed::VK, "cloud"},
        {&HostEmbed::MY, "cloud"},
        {&HostEmbed::Y8, "cloud"},
        {&HostEmbed::OK, "cloud"},
        {&HostEmbed::GooglePlay, "embed target not implemented"},
        {&HostEmbed::MIGetApps, "embed target not implemented"},
        {nullptr, "embed target not implemented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.embed));
        EXPECT_EQ(StartupSaveText(&HostTarget::Web, c.embed, false), c.save);
        // Without the server save the merge waits no time at all; the cloud rows stay.
        const std::string quick = std::string(c.save) == "merge 20" ? "merge 0" : c.save;
        // The refusals do not depend on the flag either: only "merge 20" turns into "merge 0", and
        // every other text is expected again as it is.
        EXPECT_EQ(StartupSaveText(&HostTarget::Web, c.embed, true), quick);
    }
}

TEST_F(UserFlowLoginTest, TheApplicationsMergeWithTheirOwnWaitOnEveryEmbed) {
    for (const HostTarget* target :
         {&HostTarget::AndroidApp, &HostTarget::IOSApp, &HostTarget::DesktopApp}) {
        // Inside an application the embed has no say, not even nullptr, which the web refuses. The
        // wait is 10 seconds here against 20 on the web.
        for (const HostEmbed* embed : kEveryEmbed) {
            SCOPED_TRACE(target->id + " " + Name(embed));
            EXPECT_EQ(StartupSaveText(target, embed, false), "merge 10");
            EXPECT_EQ(StartupSaveText(target, embed, true), "merge 0");
        }
    }
    // A null target is refused with its own text, although External would be a valid embed on the
    // web.
    EXPECT_EQ(StartupSaveText(nullptr, &HostEmbed::External, false), "invalid target");
}

TEST_F(UserFlowLoginTest, NewDeviceAccountsAreRefusedWhereTheIdentityIsTheAccount) {
    for (const HostEmbed* embed : kEveryEmbed) {
        SCOPED_TRACE(Name(embed));
        // On these four portals the portal's identity determines the account, so creating one for
        // the device is not allowed. All other entries, nullptr included, must allow it.
        const bool identity = embed == &HostEmbed::Facebook || embed == &HostEmbed::VK ||
                              embed == &HostEmbed::OK || embed == &HostEmbed::MY;
        EXPECT_EQ(UserFlow::IsNewUserAllowed(embed), !identity);
    }
    // From here the flow object itself is asked. It has to look at the session on each call: the
    // same object answers differently once the embedder has changed.
    UserFlow& flow = model.userFlow();
    HostSession::Instance().embedder = &HostEmbed::Facebook;
    EXPECT_FALSE(flow.isNewUserAllowed());
    HostSession::Instance().target = &HostTarget::AndroidApp;
    HostSession::Instance().embedder = &HostEmbed::GooglePlay;
    EXPECT_TRUE(flow.isNewUserAllowed());
    EXPECT_TRUE(flow.shouldStoreUserLocally());
}

TEST_F(UserFlowLoginTest, OnlyFourPortalsIsolateTheStoredAccount) {
    const struct {
        const HostTarget* target;
        const HostEmbed* embed;
        // The expected name that keeps a portal's stored account apart, or nullopt where the
        // account is stored without one. Target and embed count together: VK gives "vk" on the web
        // but nothing in the Android application.
        std::optional<std::string> isolation;
    } cases[] = {
        {&HostTarget::Web, &HostEmbed::MY, "my"},
        {&HostTarget::Web, &HostEmbed::OK, "ok"},
        {&HostTarget::Web, &HostEmbed::VK, "vk"},
        {&HostTarget::Web, &HostEmbed::Facebook, "fb"},
        {&HostTarget::Web, &HostEmbed::Yandex, std::nullopt},
        {&HostTarget::Web, &HostEmbed::External, std::nullopt},
        {&HostTarget::Web, nullptr, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::GooglePlay, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::VK, std::nullopt},
        {&HostTarget::IOSApp, nullptr, std::nullopt},
        {&HostTarget::DesktopApp, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target->id + " " + Name(c.embed));
        // The static rule is asked with the row's values first, then the same values go through
        // the session, so both ways must agree.
        EXPECT_EQ(UserFlow::UserStoreIsolation(c.target, c.embed), c.isolation);
        HostSession::Instance().target = c.target;
        HostSession::Instance().embedder = c.embed;
        EXPECT_EQ(model.userFlow().getUserStoreIsolation(), c.isolation);
    }
}

TEST_F(UserFlowLoginTest, ANewDeviceAccountAdoptsOnlyASaveWithoutOwner) {
    StoredSave storage;
    model.localSaveStorage = &storage;
    // Both rows store the same bytes, so the owner is the only difference between them.
    const kestrel::ByteArray data =
        SaveSerializer::SerializeObject(kestrel::JsonParser::parse(R"({"level":4})"));
    const struct {
        const char* name;
        std::optional<std::string> owner;
        bool adopted;
    } cases[] = {
        {"no owner", std::nullopt, true},
        {"another account's", kOther, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored = PlayerStateSnapshot();
        // Without an owner the save may go to the new account. With kOther it belongs to somebody
        // else and must not be carried over.
        storage.stored.uid = c.owner;
        storage.stored.hash = "h";
        storage.stored.parentHash = "p";
        storage.stored.data = data;
        // The new account is built from whatever model.localSaveStorage loads at this moment, so
        // the stored snapshot has to be complete before this call.
        const auto got = settle(model.userFlow().createUserState());
        ASSERT_TRUE(got->settled && got->success) << messageOf(got->value);
        const auto user = UserFlow::AccountOf(got->value);
        EXPECT_EQ(user->getUID().size(), 40u);
        EXPECT_NE(user->getUID(), kOther);
        const auto snapshot = user->save().makeSnapshot();
        ASSERT_TRUE(snapshot->data);
        const std::string json =
            kestrel::DeterministicJSON::Stringify(SaveSerializer::ParseData(*snapshot->data));
        // Compares two truths: the data equal level 4 exactly when the row expects adoption. A
        // foreign save that slipped in would make the left side true and fail the second row.
        EXPECT_EQ(json == R"({"level":4})", c.adopted) << json;
        // An adopted save keeps its parent "p", the cloud state it descends from, so a later merge
        // can still recognise that state. A save started afresh has no parent.
        EXPECT_EQ(snapshot->parentHash, c.adopted ? std::optional<std::string>("p") : std::nullopt);
        user->dispose();
    }
}

TEST_F(UserFlowLoginTest, LogoutWithoutAnAccountStillEndsTheFacebookLogin) {
    auto facebook = std::make_shared<CountingFacebook>();
    FacebookManager::InitializeInstance(facebook);
    int cleared = 0;
    // This callback should not run in the first logout: there is no current account to clear, yet
    // the Facebook logout is still counted.
    model.userFlow().setMakeCurrent([&](std::shared_ptr<UserState>) { ++cleared; });
    model.userFlow().logoutUser();
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(facebook->logouts, 1);

    // With an account it is made none first.
    auto user = UserState::FromSharedObject(
        model, kestrel::Record{{"uid", kOther}, {"pkey", "fixture-private-key"}});
    // The model holds a plain pointer, so `user` must stay alive for as long as it is current.
    model.current = user.get();
    // Replaces the first callback. The logout passes null to say that no account is current, and
    // it is this callback that clears model.current.
    model.userFlow().setMakeCurrent([&](std::shared_ptr<UserState> next) {
        EXPECT_EQ(next, nullptr);
        ++cleared;
        model.current = nullptr;
    });
    model.userFlow().logoutUser();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(facebook->logouts, 2);
    user->dispose();
}

// A rejection reason as the log shows it.
std::string Rendered(const Value& reason) {
    return kestrel::DebugFormat::FormatMessage("$(r)", kestrel::Record{{"r", reason}});
}

// Keeps the lines of one sender in logged order and joins them with " | ", so a single comparison
// checks texts, order and count. Lines of other senders do not disturb it.
std::string Lines(const testing_support::LogCapture& log, const std::string& level,
                  const std::string& sender) {
    std::string out;
    for (const auto& line : log.at(level))
        if (line.sender == sender)
            out += (out.empty() ? "" : " | ") + line.text;
    return out;
}

// The logins against the fake game server: its auth service and its cloud saves.
class UserFlowLoginServerTest : public testing::SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the fake server is used.
        if (IsSkipped())
            return;
        saved_ = HostSession::Instance();
        model.saves.configure(SaveService::Settings{fake->url()});
        model.localSaveStorage = &storage;
    }
    void TearDown() override {
        // After a skip `saved_` was never filled, and writing it back would replace the real
        // session with a default one.
        if (!IsSkipped())
            HostSession::Instance() = saved_;
        SaveServerTest::TearDown();
    }
    // Puts a save of the test account on the server as if another device had committed it. The
    // device "elsewhere" matters: a save from this device would be answered differently and need
    // no merge.
    void cloud(const std::string& hash, const char* json) {
        fake->putSave(testing::kUid, {hash, "c0", "elsewhere",
                                      kestrel::Base64::encode(SaveSerializer::SerializeObject(
                                          kestrel::JsonParser::parse(json)))});
    }
    // The owner is always the test account, so the local save is a valid candidate and a test that
    // ignores it proves a choice.
    void stored(const std::optional<std::string>& parent, const std::optional<std::string>& hash,
                const char* json) {
        storage.stored = PlayerStateSnapshot();
        storage.stored.uid = testing::kUid;
        storage.stored.parentHash = parent;
        storage.stored.hash = hash;
        storage.stored.data = SaveSerializer::SerializeObject(kestrel::JsonParser::parse(json));
    }
    // The player data and parent hash of an account's save.
    static std::string SaveOf(UserState& account) {
        return kestrel::DeterministicJSON::Stringify(account.save().readLocalPlayerState()) + " " +
               account.save().getParentHash().value_or("none");
    }
    void host(const HostTarget* target, const HostEmbed* embed) {
        HostSession::Instance().target = target;
        HostSession::Instance().embedder = embed;
    }

    StoredSave storage;

private:
    HostSession saved_;
};

TEST_F(UserFlowLoginServerTest, AKeyLoginTakesTheCloudSaveAndNotTheLocalOne) {
    cloud("c1", R"({"level":4})");
    // The local save is further on, level 9 against 4, so the expected level 4 shows that the key
    // login did not look at it.
    stored("c0", "l9", R"({"level":9})");
    const auto got = settle(model.userFlow().loginWithPKey(testing::kUid, testing::kKey));
    ASSERT_TRUE(got->success) << messageOf(got->value);
    const auto account = UserFlow::AccountOf(got->value);
    EXPECT_EQ(account->getUID(), testing::kUid);
    EXPECT_EQ(SaveOf(*account), R"({"level":4} c1)");
    // One attempt was enough, and the snapshot was set from the server. A second attempt or a
    // local load under this sender would lengthen the text.
    EXPECT_EQ(Lines(log, "trace", "load-save"),
              "Trying for remote save at attempt 1... | Save set from remote snapshot extra: "
              "snapshot=c1");
    // The login only hands the account over. Making it current is left to the caller.
    EXPECT_EQ(model.current, nullptr);
    account->dispose();
}

TEST_F(UserFlowLoginServerTest, AnUnknownOneTimeKeyGivesNoAccountAndNoCloudRead) {
    mark();
    const auto got = settle(model.userFlow().loginTempkey("tempkey-unknown"));
    ASSERT_TRUE(got->success) << messageOf(got->value);
    // An unknown key is not a failure: the promise succeeds with null, and callers have to test
    // for that before they take the account out of it.
    EXPECT_TRUE(got->value.isNull());
    EXPECT_TRUE(saveCalls().empty());
}

TEST_F(UserFlowLoginServerTest, TheStartUpLoadByHost) {
    // An application without a local account record: no account, and a new one is allowed.
    host(&HostTarget::AndroidApp, &HostEmbed::GooglePlay);
    auto got = settle(model.userFlow().loadUserState());
    ASSERT_TRUE(got->success) << messageOf(got->value);
    // A missing account record also counts as success with null, which lets the start-up go on to
    // create an account.
    EXPECT_TRUE(got->value.isNull());
    EXPECT_TRUE(model.userFlow().isNewUserAllowed());

    // An open portal with the account on this device: the local save continues on top of an
    // unmoved cloud save.
    model.records.saved.push_back(kestrel::Record{{"uid", testing::kUid}, {"pkey", testing::kKey}});
    cloud("c1", R"({"level":4})");
    // The local parent "c1" equals the cloud hash, so nothing happened in the cloud since, and
    // level 7 continues with parent "c1".
    stored("c1", "l7", R"({"level":7})");
    host(&HostTarget::Web, &HostEmbed::External);
    got = settle(model.userFlow().loadUserState());
    ASSERT_TRUE(got->success) << messageOf(got->value);
    auto account = UserFlow::AccountOf(got->value);
    EXPECT_EQ(SaveOf(*account), R"({"level":7} c1)");
    account->dispose();

    // The same on "poki" with a cloud read slower than 20 s.
    fake->stall("read");
    host(&HostTarget::Web, &HostEmbed::Poki);
    got = watch(model.userFlow().loadUserState());
    const auto reads = [&] {
        size_t n = 0;
        for (const auto& call : fake->calls())
            n += call.method == "read";
        return n;
    };
    // The load on the open portal has already read once, so the new read is recognised by the
    // count going up and not by its being above zero.
    const size_t readsBefore = reads();
    // The read stalls, so fake time runs on by hand from its arrival.
    for (int i = 0; i < 20000 && !got->settled && reads() == readsBefore; ++i) {
        // The read arrives over a real connection while the game's time is fake. Every tenth turn
        // adds 100 ms, and the short sleep gives the connection real time to make progress.
        frame(i % 10 == 0 ? 100 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_FALSE(got->settled) << Rendered(got->value);
    const int64_t sent = now();
    // Forty steps of 500 ms make exactly 20000 ms. The coarse step absorbs the time spent before
    // the read was seen: a wait begun 100 ms earlier stands at 19600 ms after 39 steps and still
    // ends on the fortieth.
    for (int i = 0; i < 40 && !got->settled; ++i)
        frame(500);
    ASSERT_TRUE(got->settled);
    EXPECT_FALSE(got->success);
    EXPECT_EQ(messageOf(got->value), "timeout");
    EXPECT_GE(now() - sent, 20000);
    EXPECT_LE(now() - sent, 20500);
    // The late read ends with the server, inside this test.
    fake.reset();
    waitFor([&] { return client.active() == 0; });
}

TEST_F(UserFlowLoginServerTest, AnAccountMergeWithoutTheHostAccountFailsAndSwitchesNothing) {
    model.current = user.get();
    // Save text and snapshot are taken before the merges, so the checks after the loop compare
    // with the untouched state.
    const std::string before = SaveOf(*user);
    const auto local = user->save().makeSnapshot();
    mark();
    // Both merges have the same signature and are called through member pointers. Neither portal
    // supplies an account here, so each promise must be rejected before anything is read from the
    // cloud.
    for (auto merge : {&UserFlow::mergeYandex, &UserFlow::mergeGamePush}) {
        const auto got = settle((model.userFlow().*merge)(local));
        ASSERT_TRUE(got->settled);
        EXPECT_FALSE(got->success);
    }
    EXPECT_EQ(model.current, user.get());
    EXPECT_EQ(SaveOf(*user), before);
    EXPECT_TRUE(saveCalls().empty());
}

// The scripts' side of an account merge: the direction is the global `answer`; with `changed`
// the merge marks the data it keeps.
constexpr const char* kMergeScripts = R"(
answer = "mine"
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    return answer, "the test says so"
end } }
changed = false
model = { merge = { merge_data = function(kind, base, other)
    if changed then base.merged = true end
    return changed
end } }
function MergeUserSelect(kind, mine, their, callback) error("no dialog in this test") end
)";

// Because the base class routes its calls through queryProfile(), login() delivers this profile as
// well.
class FacebookProfileOnly : public CountingFacebook {
public:
    PromisePtr queryProfile() override {
        // The access token must be the one registered with the fake auth service for the other
        // account, and "f1" is the uid expected in the traces.
        auto profile = std::make_shared<FacebookOwnProfile>("f1", "access-f1", "Ann");
        return Promise::Resolve(Value(profile));
    }
};

TEST_F(UserFlowLoginServerTest, AFacebookMergeSwitchesOnlyWhenTheOtherRecordWins) {
    const std::string other = "1111111111111111111111111111111111111111";
    model.auth.configure(AuthService::Settings::Fixed(fake->auth.url(), {"app", "", "", "", ""}));
    FacebookAppInfo::Initialize(kestrel::Record{{"app-id", "app"}});
    FacebookManager::InitializeInstance(std::make_shared<FacebookProfileOnly>());
    fake->auth.addAccount(other, "other-key");
    // Links the Facebook token to the second account, so the login inside the merge finds that
    // account and its cloud save of level 3.
    fake->auth.addIdentity("login_fb", "access-f1", other);
    fake->putSave(other, {"c5", "c0", "elsewhere",
                          kestrel::Base64::encode(SaveSerializer::SerializeObject(
                              kestrel::JsonParser::parse(R"({"level":3})")))});
    auto lua = std::make_shared<kestrel::LuaContext>("test");
    lua->openLibs();
    lua->loadString(kMergeScripts);
    lua->call(0, 0);
    model.luaState = lua.get();
    // Keeps the new account alive after the callback, since model.current is a plain pointer.
    std::shared_ptr<UserState> switched;
    model.userFlow().setMakeCurrent([&](std::shared_ptr<UserState> next) {
        switched = next;
        model.current = next.get();
    });
    // The list of linked providers that the server sends back after the overwrite. Whichever
    // account is current afterwards must hold exactly this.
    const char* linked = R"({"providers":[{"fb_appid":"app","fb_uid":"f1","type":"facebook"}]})";
    const struct {
        const char* answer;
        const char* changed;
        bool remoteWins;
        // The app the server is told to overwrite: "app2", the conflicting record's app, when the
        // local side wins, and this game's own "app" when the other record wins.
        const char* target;
        const char* side;
        const char* save;
    } cases[] = {
        {"'mine'", "false", false, "app2", "local", R"({"level":7} none)"},
        // The merged data of a local win become the current account's save.
        {"'mine'", "true", false, "app2", "local", R"({"level":7,"merged":true} none)"},
        {"'their'", "false", true, "app", "remote", R"({"level":3} c5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.changed);
        lua->loadString(std::string("answer = ") + c.answer + " changed = " + c.changed);
        lua->call(0, 0);
        // The previous row may have left merged data behind, and the last one switches accounts,
        // so save and current account are set anew for each row.
        user->save().writeLocalPlayerState(kestrel::JsonParser::parse(R"({"level":7})"));
        model.current = user.get();
        fake->auth.answer(
            "overwrite_fb",
            kestrel::JsonParser::parse(std::string(R"({"code":"ok","user":)") + linked + "}"));
        // Log lines add up over the rows. Remembering the count limits the later check to the
        // lines of this merge.
        const size_t logged = log.at("trace").size();
        const auto got = settle(model.userFlow().mergeFB("app2"));
        ASSERT_TRUE(got->success) << Rendered(got->value);
        // The promise resolves to true when the other record won, and only then may the current
        // account be a different object.
        EXPECT_EQ(got->value.asBool(), c.remoteWins);
        UserState* now = model.current;
        ASSERT_TRUE(now);
        EXPECT_EQ(now == user.get(), !c.remoteWins);
        EXPECT_EQ(SaveOf(*now), c.save);
        EXPECT_EQ(kestrel::DeterministicJSON::Stringify(Value(now->info.write())), linked);
        const auto calls = fake->auth.calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().method, "overwrite_fb");
        // The overwrite has to be the last auth call, made once the winner is known, because the
        // winner decides the target.
        EXPECT_EQ(calls.back().args.find("target_fb_app")->asString(), c.target);
        std::string traces;
        const auto lines = log.at("trace");
        for (size_t i = logged; i < lines.size(); ++i)
            if (lines[i].sender == "fbmerge")
                traces += (traces.empty() ? "" : " | ") + lines[i].text;
        EXPECT_EQ(traces,
                  "Will merge Facebook for uid=f1 and app=app against conflicting record with "
                  "app2... | Facebook user loaded | Facebook user save state loaded | Snapshots "
                  "merged in favor of " +
                      std::string(c.side) + " | Facebook app overwrite done");
    }
    // Set by the last row alone; the rows won locally keep the same account current.
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->getUID(), other);
    switched->dispose();
    FacebookAppInfo::Reset();
    FacebookManager::ResetInstance();
    model.current = nullptr;
}

// A portal page in front of the fake game server.
class UserFlowPortalMergeTest : public testing::PortalPageTestOf<testing::SaveServerTest> {
protected:
    void SetUp() override {
        PortalPageTestOf::SetUp();
        if (IsSkipped())
            return;
        model.saves.configure(SaveService::Settings{fake->url()});
        // App info and connection are process-wide. The connection is reset before and after each
        // test so that no player is carried over from another one.
        YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>("ya-app"));
        YandexConnection::Instance().resetForTesting();
    }
    void TearDown() override {
        YandexAppInfo::SetInstance(nullptr);
        YandexConnection::Instance().resetForTesting();
        PortalPageTestOf::TearDown();
    }
};

TEST_F(UserFlowPortalMergeTest, AYandexMergeWhoseLoginAnswersEmptyFailsAndTheAccountStays) {
    model.current = user.get();
    user->save().writeLocalPlayerState(kestrel::JsonParser::parse(R"({"level":7})"));
    const auto local = user->save().makeSnapshot();
    // The page supplies a complete signed profile, so the merge gets as far as the server login
    // and fails there, not at the portal.
    answer("ya_get_player", R"({"signature":"sig.merge.1","name":"Ann","unique_id":"uq-1"})");
    // Queues empty answers for several attempts, so a repeated login would not find an account
    // either.
    fake->auth.answerNull("login_yandex", 3);
    mark();
    const auto got = watch(model.userFlow().mergeYandex(local));
    for (int i = 0; i < 20000 && !got->settled; ++i) {
        // Page, server and fake time have to advance together: each turn runs the page, steps a
        // frame and sleeps briefly so the real connection can deliver.
        run();
        frame(i % 10 == 0 ? 100 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(got->settled);
    EXPECT_FALSE(got->success);
    EXPECT_EQ(messageOf(got->value), "the yandex login gave no account");
    EXPECT_GE(fake->auth.count("login_yandex"), 1u);
    // The silent profile query was enough, so the player is never shown the portal's login.
    EXPECT_EQ(callsOf("ya_login_player"), 0u);
    // The failure comes before any switch: the same account is current, its level is still 7 and
    // no cloud save was touched.
    EXPECT_EQ(model.current, user.get());
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(user->save().readLocalPlayerState()),
              R"({"level":7})");
    EXPECT_TRUE(saveCalls().empty());
}

}  // namespace
}  // namespace match3
