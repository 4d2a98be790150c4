#pragma once
// Test rig for the save service's clients: the fake game server with its auth and save
// services, one registered account holding a token the server issued, the device id in
// records held in memory, and a coordinator that keeps its player object in a PlayerSaveState
// and notes every report the cloud saver makes.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../user/FakeUserModel.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/ISaveCoordinator.h"
#include "match3/service/save/PlayerSaveState.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "platform/LocalRecords.h"
#include "support/FakeSaveServer.h"
#include "support/MemoryRecords.h"

namespace match3::testing {

constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";

// The coordinator side of the cloud saver: the player object, the sequence, the parent hash
// and a pending merge, with every report noted.
class NotingCoordinator : public ISaveCoordinator {
public:
    struct Saved {
        int64_t sequence;
        std::optional<std::string> hash;
    };
    struct Fetched {
        std::string status;
        std::optional<std::string> hash;
        bool own;
    };

    bool shouldSaveToCloud() override {
        return !needMerge && std::optional<std::string>(state.getHash()) != parent;
    }
    std::shared_ptr<PlayerStateSnapshot> makeSnapshot() override {
        if (failSnapshots > 0) {
            --failSnapshots;
            throw kestrel::Error("snapshot refused by the test");
        }
        auto snapshot = std::make_shared<PlayerStateSnapshot>();
        snapshot->uid = kUid;
        snapshot->parentHash = parent;
        snapshot->hash = state.getHash();
        snapshot->data = state.getData();
        return snapshot;
    }
    int64_t sequence() const override { return seq; }
    bool isCloudMergereRequired() const override { return needMerge; }
    std::optional<std::string> getParentHash() const override { return parent; }
    void reportSavedWithParentHash(int64_t sequence, const std::optional<std::string>& hash,
                                   const PlayerStateSnapshot&) override {
        saved.push_back({sequence, hash});
        parent = hash;
        if (onSaved)
            onSaved();
    }
    void reportConflict(int64_t sequence) override {
        conflicts.push_back(sequence);
        needMerge = true;
    }
    void reportFetchResult(const FetchResult& result, bool isOurHash) override {
        fetched.push_back({result.status, result.hash, isOurHash});
    }

    // A new player object: the sequence moves on.
    void write(const kestrel::Value& object) {
        state.writePlayerObject(object);
        ++seq;
    }
    std::string hash() { return state.getHash(); }

    PlayerSaveState state;
    int64_t seq = 0;
    std::optional<std::string> parent;
    bool needMerge = false;
    int failSnapshots = 0;
    std::function<void()> onSaved;
    std::vector<Saved> saved;
    std::vector<int64_t> conflicts;
    std::vector<Fetched> fetched;
};

class SaveServerTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        RetryWithNetwork::ResetForTesting();
        DeviceID::ResetForTesting();
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        fake = std::make_unique<testing_support::FakeSaveServer>();
        model.auth.configure(AuthService::Settings::Fixed(fake->auth.url(), {}));
        service.configure(SaveService::Settings{fake->url()});
        fake->auth.addAccount(kUid, kKey);
        user = UserState::FromSharedObject(
            model,
            kestrel::Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake->auth.issueToken(kUid)}});
        ASSERT_TRUE(user);
    }
    void TearDown() override {
        if (user) {
            user->dispose();
            // The cancellations settle their promises on the next frame, which releases the
            // callbacks that hold the attempts in flight.
            frame(0);
        }
        user.reset();
        DeviceID::ResetForTesting();
        if (previousRecords_)
            kestrel::platform::LocalRecords::install(previousRecords_);
    }

    Authorization& auth() { return user->auth(); }
    int64_t now() { return host.clock().nowMs(); }
    std::string deviceId() { return DeviceID::Instance().getDeviceID(); }
    // From now on, saveCalls() counts.
    void mark() {
        start = now();
        startCall_ = client.starts.size();
    }
    // Fake times at which calls to the save service started since mark(), counted from it.
    std::vector<int64_t> saveCalls() {
        std::vector<int64_t> out;
        for (size_t i = startCall_; i < client.starts.size(); ++i)
            if (client.urls[i] == fake->url())
                out.push_back(client.starts[i] - start);
        return out;
    }
    // Runs frames until the promise settles and returns its outcome.
    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        return outcome;
    }
    // Runs fake time on for the seconds, never past their end: every timer due meanwhile
    // fires at its time, and transfers run to their end without fake time passing.
    void runFor(double seconds) {
        const int64_t until = now() + static_cast<int64_t>(seconds * 1000);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
                ADD_FAILURE() << "timed out";
                return;
            }
            frame(0);
            if (client.active() > 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                continue;
            }
            if (now() >= until)
                return;
            const int64_t due = host.timers().nextDue();
            frame(due > now() && due < until ? due - now()
                  : due >= 0 && due <= now() ? 0
                                             : until - now());
        }
    }
    // Frames without fake time until the condition holds (a stalled call has arrived, say).
    void waitFor(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
                ADD_FAILURE() << "timed out";
                return;
            }
            frame(0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // runFor until the condition holds, at most the seconds; whether it held.
    bool runUntilWithin(const std::function<bool()>& done, double seconds) {
        const int64_t until = now() + static_cast<int64_t>(seconds * 1000);
        while (!done() && now() < until)
            runFor(std::min(0.1, (until - now()) / 1000.0));
        return done();
    }

    kestrel::testsupport::MemoryRecords records;
    int64_t start = 0;
    std::unique_ptr<testing_support::FakeSaveServer> fake;
    FakeUserModel model;
    SaveService service{SaveService::Settings{}};
    std::shared_ptr<UserState> user;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
    size_t startCall_ = 0;
};

}  // namespace match3::testing
