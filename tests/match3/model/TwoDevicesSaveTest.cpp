// Two devices play one account against one fake game server: their commits meet on the
// cloud's hash chain, and every conflict is resolved by a fast rule, by the scripts'
// direction or by the player's choice, until the chain and both devices' slots hold one
// merged state that lacks nothing any commit held.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/Analytics.h"
#include "data/Base64.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "platform/LocalRecords.h"
#include "serialize/DeterministicJSON.h"
#include "support/FakeSaveServer.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";

// The game's merge rules: a save that has at least the stars of the other on every level
// wins; merging takes the better stars of each level.
constexpr const char* kScripts = R"(
local function covers(a, b)
    for level, stars in pairs(b.levels) do
        if (a.levels[level] or 0) < stars then return false end
    end
    return true
end
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    if covers(mine, their) then return "mine", "the local save has everything" end
    if covers(their, mine) then return "their", "the remote save has everything" end
    return "unknown", "both saves have progress of their own"
end } }
model = { merge = { merge_data = function(kind, base, other)
    local changed = false
    for level, stars in pairs(other.levels) do
        if (base.levels[level] or 0) < stars then base.levels[level] = stars; changed = true end
    end
    return changed
end } }
function MergeUserSelect(kind, mine, their, callback) choose = callback end
conflicts = 0
function ReportCloudConflict() conflicts = conflicts + 1 end
reloads = 0
function ReloadPlayer() reloads = reloads + 1 end
commits = 0
function ReportCloudCommit(player) commits = commits + 1 end
)";

struct Device {
    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("device");
    std::unique_ptr<GameModel> model;
    std::shared_ptr<UserState> user;

    Save& save() { return user->save(); }
    double global(const char* name) {
        lua->getGlobal(name);
        const double value = lua->toNumber(-1);
        lua->setTop(0);
        return value;
    }
};

class TwoDevicesSaveTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        RetryWithNetwork::ResetForTesting();
        previousRecords_ = LocalRecords::install(nullptr);
        kestrel::Analytics::Install(analytics);
        fake = std::make_unique<testing_support::FakeSaveServer>();
        auth.configure(AuthService::Settings::Fixed(fake->auth.url(), {}));
        fake->auth.addAccount(kUid, kKey);
    }
    void TearDown() override {
        for (Device* d : {&a, &b, &restarted})
            if (d->user) {
                use(*d);
                d->user->dispose();
                d->user.reset();
                d->model.reset();
            }
        DeviceID::ResetForTesting();
        kestrel::Analytics::Install(nullptr);
        LocalRecords::install(previousRecords_);
    }

    // The device's own records and device id; the other device is idle meanwhile.
    void use(Device& device) {
        LocalRecords::install(&device.records);
        DeviceID::ResetForTesting();
    }
    void start(Device& device) {
        use(device);
        device.lua->openLibs();
        device.lua->loadString(kScripts);
        device.lua->call(0, 0);
        device.model = std::make_unique<GameModel>(device.lua, auth,
                                                   SaveService::Settings{fake->url()}, nullptr);
        device.user = UserState::FromSharedObject(
            *device.model,
            Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake->auth.issueToken(kUid)}});
        ASSERT_TRUE(device.user);
    }
    // The scripts write their player table.
    void play(Device& device, const std::string& table) {
        device.lua->loadString("return " + table);
        device.lua->call(0, 1);
        device.save().writeLocalPlayerState(LuaGameModelModule::ExtractData(*device.lua, -1));
        device.lua->setTop(0);
    }
    // Waits, as the scripts' ServerSave does, until the cloud holds the device's state; then
    // lets the local writes finish.
    void serverSave(Device& device) {
        auto flushed = watch(device.save().flushToCloud());
        ASSERT_TRUE(runFor([&] { return flushed->settled; }, 30));
        EXPECT_TRUE(flushed->success);
        idle(device);
    }
    void idle(Device& device) {
        ASSERT_TRUE(runFor(
            [&] {
                return !device.user->cloudSave().attempting() &&
                       !device.user->cloudSave().fetching() && !device.save().savingLocally();
            },
            30));
    }
    bool runFor(const std::function<bool()>& done, double seconds) {
        const int64_t until = host.clock().nowMs() + static_cast<int64_t>(seconds * 1000);
        return runUntil([&] { return done() || host.clock().nowMs() >= until; }) && done();
    }
    std::string json(const Value& value) { return kestrel::DeterministicJSON::Stringify(value); }
    std::string chainHead() { return fake->chain(kUid).back().hash; }
    // The newest of the device's two slots.
    std::shared_ptr<PlayerStateSnapshot> slot(Device& device) {
        use(device);
        SharedObjectPlayerStorage storage(std::nullopt);
        auto loaded = watch(storage.loadState());
        frame(0);
        return PlayerStateSnapshot::From(loaded->value);
    }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::unique_ptr<testing_support::FakeSaveServer> fake;
    AuthService auth{AuthService::Settings{}};
    Device a;
    Device b;
    Device restarted;

private:
    LocalRecords* previousRecords_ = nullptr;
};

TEST_F(TwoDevicesSaveTest, BothDevicesEndWithOneMergedStateThatLacksNoCommit) {
    // A plays first.
    start(a);
    play(a, "{levels = {[1] = 1}}");
    serverSave(a);
    ASSERT_EQ(fake->chain(kUid).size(), 1u);

    // B starts from the cloud save and plays on.
    start(b);
    auto read = watch(b.save().performCloudFetch());
    ASSERT_TRUE(runFor([&] { return read->settled; }, 5));
    const auto& fetched = *read->value.objectAs<FetchResult>();
    ASSERT_EQ(fetched.status, "ok");
    b.save().resetFromSnapshot(fetched.toSnapshot().get());
    play(b, "{levels = {[1] = 3}}");
    serverSave(b);
    ASSERT_EQ(fake->chain(kUid).size(), 2u);

    // A fast path: B's next commit is answered as a conflict although the cloud still holds
    // B's parent; the read says so ("not_modified") and B's save goes on top.
    testing_support::LogCapture log;
    fake->answer("commit", Record{{"status", "conflict"}, {"hash", chainHead()}});
    play(b, "{levels = {[1] = 3, [2] = 1}}");
    serverSave(b);
    EXPECT_EQ(fake->chain(kUid).size(), 3u);
    EXPECT_EQ(fake->count("read"), 2u);
    bool fast = false;
    for (const auto& line : log.lines)
        fast =
            fast || line.text == "Fast conflict resolution: remote save is the same, override it";
    EXPECT_TRUE(fast);

    // The scripts' direction: A, behind the cloud, has played everything B has and more.
    use(a);
    play(a, "{levels = {[1] = 3, [2] = 2, [3] = 1}}");
    serverSave(a);
    EXPECT_EQ(fake->chain(kUid).size(), 4u);
    EXPECT_EQ(fake->chain(kUid).back().parent, fake->chain(kUid)[2].hash);
    EXPECT_EQ(a.global("conflicts"), 0);

    // The player's choice: B and the cloud each have a level the other lacks. B's wait for
    // the cloud holds through the merge until the merged state is committed.
    use(b);
    play(b, "{levels = {[1] = 3, [2] = 1, [4] = 2}}");
    auto flushed = watch(b.save().flushToCloud());
    ASSERT_TRUE(runFor([&] { return b.save().isInteractiveCloudMergeRequired(); }, 30));
    EXPECT_EQ(b.global("conflicts"), 1);
    auto merged = watch(b.save().runInteractiveMerge());
    frame(0);
    b.lua->loadString("choose('their')");
    b.lua->call(0, 0);
    frame(0);
    ASSERT_TRUE(merged->success);
    EXPECT_FALSE(flushed->settled) << "the merged state is not in the cloud yet";
    ASSERT_TRUE(runFor([&] { return flushed->settled; }, 30));
    idle(b);
    EXPECT_EQ(b.global("reloads"), 1);
    ASSERT_EQ(fake->chain(kUid).size(), 5u);
    EXPECT_TRUE(analytics->lines.empty()) << "no merge was decided by the same-device rule";

    // A starts again: its slot is unchanged since it met the cloud, so the cloud save wins.
    a.user->dispose();
    restarted.records.records = a.records.records;
    start(restarted);
    auto local = watch(restarted.model->localSave()->loadState());
    frame(0);
    const auto mine = PlayerStateSnapshot::From(local->value);
    auto cloud = watch(restarted.save().performCloudFetch());
    ASSERT_TRUE(runFor([&] { return cloud->settled; }, 5));
    const auto their = cloud->value.objectAs<FetchResult>()->toSnapshot();
    ASSERT_EQ(
        restarted.model->saveMerge().getMergeDirection(MergeType::LoginConflict, *mine, *their),
        "their");
    restarted.save().resetFromSnapshot(their.get());
    idle(restarted);

    const std::string merged_ = R"({"levels":{"1":3,"2":2,"3":1,"4":2}})";
    EXPECT_EQ(
        json(SaveSerializer::ParseData(kestrel::Base64::decode(fake->chain(kUid).back().data))),
        merged_);
    for (Device* device : {&b, &restarted}) {
        const auto stored = slot(*device);
        EXPECT_EQ(stored->hash, chainHead());
        EXPECT_EQ(stored->parentHash, chainHead());
        EXPECT_EQ(json(SaveSerializer::ParseData(*stored->data)), merged_);
    }
    // Every level of every commit is in the merged state with at least its stars.
    const Value last =
        SaveSerializer::ParseData(kestrel::Base64::decode(fake->chain(kUid).back().data));
    const auto& keptLevels = *last.asRecord()->find("levels")->asRecord();
    for (const auto& commit : fake->chain(kUid)) {
        const Value data = SaveSerializer::ParseData(kestrel::Base64::decode(commit.data));
        for (const auto& [level, stars] : *data.asRecord()->find("levels")->asRecord()) {
            const Value* kept = keptLevels.find(level);
            ASSERT_TRUE(kept) << level;
            EXPECT_GE(kept->asNumber(), stars.asNumber()) << level;
        }
    }
}

}  // namespace
}  // namespace match3
