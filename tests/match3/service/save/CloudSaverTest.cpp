/*
 * Drives the cloud saver against a fake save server on a controlled clock and checks when it sends
 * calls and what it reports back. A test changes the coordinator's player object and requests a
 * save; the saver gathers for a while, takes a snapshot, commits it and tells the coordinator of a
 * success or a conflict. Failures move a retry index up a ladder of delays, and successes and
 * conflicts move it down. `runFor` takes seconds, whereas call times are milliseconds counted from
 * `start`.
 */
#include "match3/service/save/CloudSaver.h"

#include <gtest/gtest.h>

#include "SaveServerRig.h"
#include "data/Base64.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/save/SaveImportance.h"
#include "match3/service/save/SaveSerializer.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;

// An ordinary server failure, which climbs the retry ladder. A refused token is scripted
// separately with `refuseToken`, since the saver treats it differently.
const Value kInternal = Record{{"code", "internal"}};

class CloudSaverTest : public SaveServerTest {
protected:
    void SetUp() override {
        SaveServerTest::SetUp();
        // A skip in the base `SetUp` returns only from that function, so it has to be checked
        // here. `saver` then stays null, which is why `TearDown` tests it.
        if (IsSkipped())
            return;
        saver = std::make_unique<CloudSaver>(service, *user, coordinator);
        start = now();
    }
    void TearDown() override {
        if (saver)
            saver->dispose();
        // The saver was built on the base fixture's service and user, so it is disposed and
        // destroyed before the base tears down.
        saver.reset();
        SaveServerTest::TearDown();
    }

    // The scripts change the player object and the coordinator asks for a commit.
    void write(int level, const SaveImportance& importance = SaveImportance::Normal) {
        coordinator.write(Record{{"level", level}});
        saver->requestSave(importance);
    }
    // Covers reads as well as commits; the test of a read's retry relies on that.
    std::vector<int64_t> commits() { return saveCallsSince(start); }
    // The levels of the cloud's chain, oldest first.
    std::vector<int> chainLevels() {
        std::vector<int> out;
        for (const auto& c : fake->chain(kUid)) {
            const Value object = SaveSerializer::ParseData(kestrel::Base64::decode(c.data));
            out.push_back(static_cast<int>(object.asRecord()->find("level")->asNumber()));
        }
        return out;
    }
    // Compares the message template with its placeholders unfilled, so warnings are counted
    // whatever reason they give.
    size_t warnings(const std::string& tmpl) {
        size_t n = 0;
        for (const auto& line : log.at("warning"))
            n += line.sender == "cloud-save" && line.tmpl == tmpl ? 1 : 0;
        return n;
    }

    // Declared before `saver`, which is built with it, and so destroyed after it.
    NotingCoordinator coordinator;
    std::unique_ptr<CloudSaver> saver;
    int64_t start = 0;
};

TEST_F(CloudSaverTest, ANormalSaveGathersThreeSecondsAndOthersFireTheGatheringTimerAtOnce) {
    const SaveImportance* none = nullptr;
    // A later, more urgent request ends the running wait at once and adds no delay of its own:
    // Normal at 0 s, then Important at 1 s, commits at 1000, not 2000. A second Normal request
    // does not restart the wait, so the commit stays at 3000.
    const struct {
        const SaveImportance* first;
        const SaveImportance* later;
        double laterAt;
        int64_t committedAt;
    } cases[] = {
        {&SaveImportance::Normal, none, 0, 3000},
        {&SaveImportance::Important, none, 0, 1000},
        {&SaveImportance::Realtime, none, 0, 1000},
        {&SaveImportance::Normal, &SaveImportance::Important, 1, 1000},
        {&SaveImportance::Normal, &SaveImportance::Realtime, 2, 2000},
        {&SaveImportance::Normal, &SaveImportance::Normal, 2, 3000},
    };
    int level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first->id() + (c.later ? " then " + c.later->id() : ""));
        start = now();
        write(++level, *c.first);
        if (c.later) {
            runFor(c.laterAt);
            write(++level, *c.later);
        }
        runFor(5);
        EXPECT_EQ(commits(), std::vector<int64_t>{c.committedAt});
        EXPECT_EQ(fake->chain(kUid).back().hash, coordinator.hash());
        EXPECT_FALSE(saver->attempting());
    }
    // The log is not cleared between cases, so its first line belongs to the opening Normal case
    // with its three seconds.
    EXPECT_EQ(log.at("info").front().text, "Begin save attempt in 3...");
}

TEST_F(CloudSaverTest, FailedCommitsClimbTheRetryDelaysToSixtySecondsAndAnUrgentSaveResetsThem) {
    fake->refuse("commit", kInternal, 10);
    write(1);
    // Ten refusals and the success take 341 s in all, which the limit of 400 covers.
    runUntilWithin([&] { return coordinator.saved.size() == 1; }, 400);
    const std::vector<int64_t> at = commits();
    std::vector<int64_t> gaps;
    for (size_t i = 0; i < at.size(); ++i)
        gaps.push_back(at[i] - (i ? at[i - 1] : 0));
    // The first gap is the gathering delay; the other ten are the retry delays for indexes 1 to
    // 10. Index 3 gives 10 s, and from index 8 on the delay stays at 60 s.
    EXPECT_EQ(gaps, (std::vector<int64_t>{3000, 3000, 5000, 10000, 20000, 30000, 40000, 50000,
                                          60000, 60000, 60000}));
    EXPECT_EQ(warnings("Cloud save failed: $(reason)"), 10u);
    // The success stepped the index down by one.
    EXPECT_EQ(saver->retryIndex(), 9);
    EXPECT_DOUBLE_EQ(CloudSaver::RetryDelay(3), 10);
    EXPECT_DOUBLE_EQ(CloudSaver::RetryDelay(400), 60);

    fake->refuse("commit", kInternal, 1);
    start = now();
    write(2);
    // With the index still at 9, even a new Normal save waits the 60 s retry delay rather than the
    // usual 3 s. The refusal at 60000 starts another such wait, which the Important save cuts
    // short at 61000.
    runFor(61);
    EXPECT_EQ(commits(), (std::vector<int64_t>{60000}));
    write(3, SaveImportance::Important);
    EXPECT_EQ(saver->retryIndex(), 0);
    runFor(2);
    EXPECT_EQ(commits(), (std::vector<int64_t>{60000, 61000}));
}

TEST_F(CloudSaverTest, TenWritesWithinTheGatheringDelayGiveOneCommitOfTheLast) {
    // The last write falls at 2.25 s, inside the wait begun by the first. The snapshot is taken
    // when the wait ends, so level 10 is the only one the server sees.
    for (int level = 1; level <= 10; ++level) {
        write(level);
        runFor(0.25);
    }
    runFor(5);
    EXPECT_EQ(commits(), std::vector<int64_t>{3000});
    EXPECT_EQ(chainLevels(), std::vector<int>{10});
    ASSERT_EQ(coordinator.saved.size(), 1u);
    EXPECT_EQ(coordinator.saved[0].sequence, 10);
    EXPECT_EQ(coordinator.saved[0].hash, coordinator.hash());
}

TEST_F(CloudSaverTest, AWriteDuringACommitGivesASecondAttemptWithItsOwnGatheringDelay) {
    fake->stall("commit");
    write(1);
    runUntil([&] { return fake->count("commit") == 1; });
    // The commit of level 1 is still unanswered, so this request is queued instead of being merged
    // into it. Its own 3 s begin after the release, giving 6000.
    write(2);
    EXPECT_TRUE(saver->queuedSaveRequest());
    fake->release("commit");
    runFor(10);
    EXPECT_EQ(commits(), (std::vector<int64_t>{3000, 6000}));
    EXPECT_EQ(chainLevels(), (std::vector<int>{1, 2}));
    // The second commit names the first as its parent, so the first success was taken in before
    // the second snapshot was made.
    EXPECT_EQ(fake->chain(kUid)[1].parent, fake->chain(kUid)[0].hash);
}

TEST_F(CloudSaverTest, ARefusedTokenCommitsAFreshSnapshotWithANewTokenAtOnce) {
    fake->stall("commit");
    write(1);
    runUntil([&] { return fake->count("commit") == 1; });
    // Written while the refused commit is under way. The repeat takes a new snapshot, so level 2
    // is committed and level 1 never enters the chain.
    write(2);
    fake->refuseToken("commit");
    fake->release("commit");
    runFor(10);
    // The new token comes on the token ladder's first step (1 s), the commit with it.
    EXPECT_EQ(commits(), (std::vector<int64_t>{3000, 4000}));
    EXPECT_EQ(fake->auth.count("refresh_auth_token"), 1u);
    EXPECT_EQ(chainLevels(), std::vector<int>{2});
    EXPECT_EQ(saver->retryIndex(), 0);
    EXPECT_EQ(warnings("Cloud save failed: $(reason)"), 0u);
}

// A server that refuses every token is asked again at once only after the first refusal;
// from the second in a row the refusals climb the retry delays.
TEST_F(CloudSaverTest, RefusedTokensInARowCountAsFailedCommitsFromTheSecond) {
    fake->refuseToken("commit", 5);
    write(1);
    runUntilWithin([&] { return coordinator.saved.size() == 1; }, 120);
    // The first refusal costs only the 1 s token step, from 3000 to 4000. The next four wait 3, 5,
    // 10 and 20 s, giving 7000, 12000, 22000 and 42000. These four raise the index to 4, and the
    // success lowers it to 3.
    EXPECT_EQ(commits(), (std::vector<int64_t>{3000, 4000, 7000, 12000, 22000, 42000}));
    EXPECT_EQ(warnings("Cloud save failed: $(reason)"), 4u);
    EXPECT_EQ(chainLevels(), std::vector<int>{1});
    EXPECT_EQ(saver->retryIndex(), 3);
}

TEST_F(CloudSaverTest, AConflictIsReportedLowersTheRetryIndexAndStopsTheCommits) {
    fake->refuse("commit", kInternal, 2);
    fake->answer("commit", Record{{"status", "conflict"}, {"hash", "cloud-9"}});
    write(1);
    runUntilWithin([&] { return !coordinator.conflicts.empty(); }, 30);
    // Two refusals add waits of 3 and 5 s and bring the index to 2; the conflict on the third call
    // lowers it to 1.
    EXPECT_EQ(commits(), (std::vector<int64_t>{3000, 6000, 11000}));
    EXPECT_EQ(coordinator.conflicts, std::vector<int64_t>{1});
    EXPECT_EQ(saver->retryIndex(), 1);
    ASSERT_EQ(warnings("Cloud conflict: local parent $(local) vs remote $(remote)"), 1u);
    EXPECT_TRUE(coordinator.saved.empty());
    // Twice the longest retry delay, so a commit that was merely waiting would have shown up by
    // now.
    runFor(120);
    EXPECT_EQ(fake->count("commit"), 3u);
}

TEST_F(CloudSaverTest, NothingIsSentWhileAMergeIsRequired) {
    write(1);
    runFor(1);
    // The flag goes up one second into the gathering delay, so it has to be looked at when the
    // wait ends, not just when a save is requested. The attempt is then dropped, and a Realtime
    // request does not get past the flag either.
    coordinator.needMerge = true;
    runFor(5);
    EXPECT_EQ(fake->count("commit"), 0u);
    EXPECT_FALSE(saver->attempting());
    saver->requestSave(SaveImportance::Realtime);
    runFor(5);
    EXPECT_EQ(fake->count("commit"), 0u);

    coordinator.needMerge = false;
    start = now();
    saver->requestSave(SaveImportance::Normal);
    runFor(5);
    EXPECT_EQ(commits(), std::vector<int64_t>{3000});
}

TEST_F(CloudSaverTest, TheHashListsKeepTheLastThirtyThreeHashes) {
    std::vector<std::string> hashes;
    for (int level = 1; level <= 34; ++level) {
        write(level, SaveImportance::Important);
        hashes.push_back(coordinator.hash());
        ASSERT_TRUE(runUntilWithin(
            [&] { return coordinator.saved.size() == static_cast<size_t>(level); }, 5));
        if (level == 33) {
            EXPECT_EQ(saver->lastSuccessfulServerHashes().size(), 33u);
            EXPECT_EQ(saver->lastAttemptedServerHashes().size(), 33u);
        }
    }
    // Level 34 pushes out the hash of level 1, which leaves levels 2 to 34, oldest first.
    const std::deque<std::string> kept(hashes.begin() + 1, hashes.end());
    EXPECT_EQ(saver->lastSuccessfulServerHashes(), kept);
    EXPECT_EQ(saver->lastAttemptedServerHashes(), kept);
}

TEST_F(CloudSaverTest, AFailedTokenQueryCountsAsAFailedCommitAndTheSaveGoesOn) {
    // Without a valid token the saver has to query a new one, and it does so during the gathering
    // delay: at 2 s, before any commit is due, the failure is already counted.
    auth().getToken()->invalidateToken();
    fake->auth.refuse("refresh_auth_token", kInternal, 1);
    write(1);
    runFor(2);
    EXPECT_EQ(warnings("Cloud save failed: $(reason)"), 1u);
    EXPECT_EQ(saver->retryIndex(), 1);
    // A Normal save during the retry wait neither shortens nor extends it, but the commit at 4000
    // carries its level.
    write(2);
    runFor(10);
    // The retry: its delay (3 s) from the failed query (at 1 s), the token got meanwhile.
    EXPECT_EQ(commits(), std::vector<int64_t>{4000});
    EXPECT_EQ(chainLevels(), std::vector<int>{2});
    EXPECT_EQ(saver->retryIndex(), 0);
    EXPECT_FALSE(saver->attempting());
}

TEST_F(CloudSaverTest, AnUnexpectedErrorClearsTheAttemptAndTheNextRequestStartsAnew) {
    // Makes one snapshot fail inside the coordinator. Unlike a refused commit, this ends the
    // attempt without a retry, so level 1 is not sent and saving resumes only with the next
    // request.
    coordinator.failSnapshots = 1;
    write(1);
    runFor(5);
    EXPECT_EQ(fake->count("commit"), 0u);
    EXPECT_FALSE(saver->attempting());
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].text,
              "Unexpected error in cloud save: Error: snapshot refused by the test");
    start = now();
    write(2);
    runFor(5);
    EXPECT_EQ(commits(), std::vector<int64_t>{3000});
    EXPECT_EQ(chainLevels(), std::vector<int>{2});
}

TEST_F(CloudSaverTest, AReadTellsTheDevicesOwnHashesFromForeignOnes) {
    fake->refuse("commit", kInternal, 1);
    write(1, SaveImportance::Important);
    // This hash belongs to a commit the server refused. It must still be recognised as the
    // device's own, so ownership covers attempted hashes as well as confirmed ones.
    const std::string attempted = coordinator.hash();
    runUntilWithin([&] { return fake->count("commit") == 1; }, 5);
    write(2, SaveImportance::Important);
    const std::string committed = coordinator.hash();
    runUntilWithin([&] { return coordinator.saved.size() == 1; }, 10);

    const std::string data = fake->chain(kUid).back().data;
    for (const auto& [hash, own] : {std::pair<std::string, bool>{committed, true},
                                    {attempted, true},
                                    {"foreign-hash", false}}) {
        // All three answers share the same data and device id, so only the hash can decide whether
        // the save counts as own.
        fake->answer(
            "read",
            Record{{"status", "ok"}, {"hash", hash}, {"device_id", "dev-b"}, {"data", data}});
        auto o = settle(saver->requestFetch());
        ASSERT_TRUE(o->success);
        ASSERT_TRUE(o->value.objectAs<FetchResult>());
        EXPECT_EQ(coordinator.fetched.back().hash, hash);
        EXPECT_EQ(coordinator.fetched.back().own, own) << hash;
    }
    // A read sends the device id and the hash of the last successful commit, not those the earlier
    // scripted reads returned.
    EXPECT_EQ(*fake->calls().back().args.find("hash"), Value(committed));
    EXPECT_EQ(*fake->calls().back().args.find("device_id"), Value(deviceId()));
}

TEST_F(CloudSaverTest, AReadDuringItsRetryWaitRetriesAtOnceAndSharesItsPromise) {
    fake->refuse("read", kInternal, 1);
    const kestrel::PromisePtr first = saver->requestFetch();
    auto outcome = watch(first);
    // Waits until the refusal has arrived and no request is active, so the second `requestFetch`
    // falls into the retry wait and not into a running call.
    waitFor([&] { return fake->count("read") == 1 && client.active() == 0; });
    runFor(1);
    EXPECT_FALSE(outcome->settled);
    EXPECT_EQ(saver->retryIndex(), 1);
    EXPECT_EQ(saver->requestFetch(), first);
    runFor(0.1);
    EXPECT_TRUE(outcome->settled);
    // The first read goes out without a gathering delay. The second request at 1 s ends a wait
    // that would have lasted 3 s, and both callers get the one result.
    EXPECT_EQ(commits(), (std::vector<int64_t>{0, 1000}));
    ASSERT_EQ(coordinator.fetched.size(), 1u);
    EXPECT_EQ(coordinator.fetched[0].status, "empty");
    EXPECT_FALSE(saver->fetching());
}

TEST_F(CloudSaverTest, ADisposedSaverMakesNoFurtherCallsAndItsReadsGiveNull) {
    write(1);
    runFor(1);
    // Disposed one second into the gathering delay, so the pending commit has to be cancelled
    // along with later requests.
    saver->dispose();
    runFor(10);
    EXPECT_EQ(fake->count("commit"), 0u);
    auto o = settle(saver->requestFetch());
    ASSERT_TRUE(o->success);
    // After disposal a read succeeds with null instead of rejecting, so callers must check the
    // value as well as the success.
    EXPECT_TRUE(o->value.isNull());
    write(2, SaveImportance::Realtime);
    runFor(5);
    EXPECT_TRUE(fake->calls().empty());
}

}  // namespace
}  // namespace match3::testing
