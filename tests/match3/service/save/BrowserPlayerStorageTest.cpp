/*
 * Runs the browser save storage against a fake page with two save slots, each holding a list of
 * Base64 record texts, and in-memory local records that serve as the fallback. A test fills
 * `slots.texts` or lets the storage write, settles the returned promise with a frame, then decodes
 * what the page holds. Records are ranked by `ts`, then `seq`, and nearly every expectation
 * follows from that ranking and from the fake clock. The records and the JSApi instance are
 * installed globally by the fixture, so a storage has to be created within a test body.
 */
#include "match3/service/save/BrowserPlayerStorage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/Base64.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/BrowserSaveRecord.h"
#include "match3/service/save/FakeSaveSlots.h"
#include "match3/service/save/SaveGolden.h"
#include "promise/PromiseTestFixture.h"
#include "support/FakePage.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::platform::LocalRecords;
using save_testing::FakeSaveSlots;
using save_testing::LoadGolden;
using Answer = FakeSaveSlots::Answer;

// The hash doubles as a label: tests give each record its own and read it back to see which one
// was taken. Parent "p" and uid "u1" are the same everywhere, so a loaded snapshot can be checked
// for them.
BrowserSaveRecord recordOf(int64_t ts, int64_t seq, const ByteArray& state,
                           const std::string& hash = "h") {
    BrowserSaveRecord r;
    r.ts = ts;
    r.seq = seq;
    r.state = state;
    r.hash = hash;
    r.parent = "p";
    r.uid = "u1";
    return r;
}

class BrowserPlayerStorageTest : public promise_testing::PromiseTest {
protected:
    // `previous_` is the last member declared, so `records` is already constructed when its
    // address is installed. Declaring `previous_` above it would install a pointer to an object
    // that does not exist yet.
    BrowserPlayerStorageTest() : previous_(LocalRecords::install(&records)) {
        JSApi::SetInstance(std::make_unique<JSApi>(page));
    }
    // The body runs before the members are destroyed, so neither global still points at `page` or
    // `records` once they are gone.
    ~BrowserPlayerStorageTest() override {
        JSApi::SetInstance(nullptr);
        LocalRecords::install(previous_);
    }

    // One zero-length frame is enough for the fake page's answers to reach the outcome, so callers
    // can read `settled` and `success` straight away. A page scripted never to answer leaves the
    // outcome unsettled.
    std::shared_ptr<promise_testing::Outcome> load(BrowserPlayerStorage& storage) {
        auto outcome = watch(storage.loadState());
        frame(0);
        return outcome;
    }
    // A failed load is recorded as a test failure but does not stop the test, and the result is
    // then null. Callers that go on to dereference it check it first with `ASSERT_TRUE`.
    std::shared_ptr<PlayerStateSnapshot> loaded(BrowserPlayerStorage& storage) {
        auto outcome = load(storage);
        EXPECT_TRUE(outcome->success) << messageOf(outcome->value);
        return outcome->success ? PlayerStateSnapshot::From(outcome->value) : nullptr;
    }
    // The uid "u9" differs from the "u1" of `recordOf`, which tells a snapshot saved here from one
    // read out of a prepared record. Hash and parent stay unset.
    std::shared_ptr<promise_testing::Outcome> save(BrowserPlayerStorage& storage,
                                                   const ByteArray& bytes) {
        PlayerStateSnapshot snapshot;
        snapshot.uid = "u9";
        snapshot.data = bytes;
        auto outcome = watch(storage.saveState(snapshot));
        frame(0);
        return outcome;
    }
    // The record of a slot's only text.
    BrowserSaveRecord slot(int n, const std::string& prefix = "") {
        // The subscript creates an empty list for a slot that was never written. The size check
        // then fails and `at(0)` throws instead of reading past the end. Because of that
        // insertion, a test that wants to prove a slot absent uses `count` or `find`.
        const auto& texts = slots.texts[{prefix, n}];
        EXPECT_EQ(texts.size(), 1u) << "slot " << n;
        return BrowserSaveRecord::Decode(texts.at(0));
    }
    // Filtering by sender lets tests compare the whole list exactly, undisturbed by what other
    // components log at the same level.
    std::vector<std::string> lines(const char* level) const {
        std::vector<std::string> out;
        for (const auto& line : log.at(level))
            if (line.sender == "browser-save")
                out.push_back(line.text);
        return out;
    }

    // Two different saves, so comparing bytes is enough to tell which of them was loaded or
    // written.
    const ByteArray& saveA = LoadGolden().save("nested").bytes;
    const ByteArray& saveB = LoadGolden().save("player").bytes;
    kestrel::testsupport::MemoryRecords records;
    testing_support::FakePage page;
    // Has to follow `page` in the declaration order, since it is constructed from it.
    FakeSaveSlots slots{page};

private:
    LocalRecords* previous_;
};

TEST_F(BrowserPlayerStorageTest, RecordTextsAreTheGoldenOnes) {
    for (const auto& golden : LoadGolden().records) {
        SCOPED_TRACE(golden.name);
        const BrowserSaveRecord record = BrowserSaveRecord::Decode(golden.text);
        // Decoding and encoding again must give the identical text, which fixes the field order
        // and number format as well as the values.
        EXPECT_EQ(record.encode(), golden.text);
        EXPECT_EQ(kestrel::Base64::decode(golden.text).toString(), golden.fields);
    }
    const BrowserSaveRecord full = BrowserSaveRecord::Decode(LoadGolden().record("full").text);
    EXPECT_EQ(full.state.bytes(), saveB.bytes());
    EXPECT_EQ(full.ts, 5000);
    EXPECT_EQ(full.seq, 2);
    EXPECT_EQ(*full.uid, "u1");
    const BrowserSaveRecord nulls = BrowserSaveRecord::Decode(LoadGolden().record("nulls").text);
    // Null fields decode to empty optionals, whereas a null state becomes a buffer of length zero,
    // so `state` can be read without a check.
    EXPECT_FALSE(nulls.hash || nulls.parent || nulls.uid);
    EXPECT_EQ(nulls.state.length(), 0u);
}

TEST_F(BrowserPlayerStorageTest, TheNewerSlotWinsByTsThenSeqAndSlotZeroOnATie) {
    struct Case {
        const char* name;
        std::vector<BrowserSaveRecord> slot0;
        std::vector<BrowserSaveRecord> slot1;
        const char* taken;  // hash of the record taken
        const char* trace;
        // The two maxima are tracked separately and need not come from the record taken. In
        // "greater ts wins over seq" the winner is (5000, 0), yet the highest seq is 9, from the
        // losing (4000, 9).
        int64_t highestTs;
        int64_t highestSeq;
    };
    // The trace says "(newer)" only when both slots offered a record to compare. Within one slot
    // the same ranking applies and the first of equals wins: of (6000, 0), (7000, 3), (7000, 3)
    // and (7000, 2) the second is taken, so "best" beats "tie".
    const Case cases[] = {
        {"equal ts and seq",
         {recordOf(5000, 0, saveA, "h0")},
         {recordOf(5000, 0, saveB, "h1")},
         "h0",
         "Loaded from state 0 (newer)",
         5000,
         0},
        {"greater ts wins over seq",
         {recordOf(4000, 9, saveA, "h0")},
         {recordOf(5000, 0, saveB, "h1")},
         "h1",
         "Loaded from state 1 (newer)",
         5000,
         9},
        {"equal ts, greater seq",
         {recordOf(5000, 1, saveA, "h0")},
         {recordOf(5000, 2, saveB, "h1")},
         "h1",
         "Loaded from state 1 (newer)",
         5000,
         2},
        {"only slot 0", {recordOf(300, 4, saveA, "h0")}, {}, "h0", "Loaded from state 0", 300, 4},
        {"only slot 1", {}, {recordOf(300, 4, saveB, "h1")}, "h1", "Loaded from state 1", 300, 4},
        {"three texts in a slot",
         {},
         {recordOf(6000, 0, saveA, "old"), recordOf(7000, 3, saveB, "best"),
          recordOf(7000, 3, saveA, "tie"), recordOf(7000, 2, saveA, "lower")},
         "best",
         "Loaded from state 1",
         7000,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture. Texts left from the previous case would join the ranking,
        // and old log lines would break the exact comparison of the trace.
        slots.texts.clear();
        log.lines.clear();
        for (const auto& r : c.slot0)
            slots.texts[{"", 0}].push_back(r.encode());
        for (const auto& r : c.slot1)
            slots.texts[{"", 1}].push_back(r.encode());
        // Each case needs a new storage, because one that has loaded answers later loads from its
        // in-memory copy.
        BrowserPlayerStorage storage(std::nullopt);
        auto snapshot = loaded(storage);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(*snapshot->hash, c.taken);
        EXPECT_EQ(*snapshot->parentHash, "p");
        EXPECT_EQ(*snapshot->uid, "u1");
        EXPECT_EQ(lines("trace"), std::vector<std::string>{c.trace});
        EXPECT_EQ(storage.highestTs(), c.highestTs);
        EXPECT_EQ(storage.highestSeq(), c.highestSeq);
        EXPECT_FALSE(storage.fallback());
    }
}

TEST_F(BrowserPlayerStorageTest, WritesAlternateAndAClockBehindWritesBothSlots) {
    slots.texts[{"", 0}] = {recordOf(5000, 0, saveA, "h0").encode()};
    BrowserPlayerStorage storage(std::nullopt);
    // The clock reads 1200 while slot 0 holds ts 5000. Had the save gone to slot 1 alone, the old
    // (5000, 0) would outrank the new (1200, 0) at the next load, so the old record has to be
    // overwritten as well.
    host.clock().set(1200);
    loaded(storage);
    // A new run whose clock lies behind the stored records: both slots, seq 0.
    ASSERT_TRUE(save(storage, saveB)->success);
    for (int n : {0, 1}) {
        EXPECT_EQ(slot(n).ts, 1200);
        EXPECT_EQ(slot(n).seq, 0);
        EXPECT_EQ(slot(n).state.bytes(), saveB.bytes());
    }
    // After writing both slots the storage counts slot 0 as current. The next single write
    // therefore goes to slot 1, and the one after that to slot 0 again.
    EXPECT_EQ(storage.currentSlot(), 0);
    // The same millisecond: seq 1, one slot.
    ASSERT_TRUE(save(storage, saveA)->success);
    // With ts still 1200, seq 1 is what ranks this record above the (1200, 0) left in slot 0.
    EXPECT_EQ(slot(1).seq, 1);
    EXPECT_EQ(slot(1).state.bytes(), saveA.bytes());
    EXPECT_EQ(slot(0).state.bytes(), saveB.bytes());
    // A later ts starts seq at 0 again: (1300, 0) beats (1200, 1) because ts is compared first.
    host.clock().set(1300);
    ASSERT_TRUE(save(storage, saveB)->success);
    EXPECT_EQ(slot(0).ts, 1300);
    EXPECT_EQ(slot(0).seq, 0);
    // Saves keep the in-memory copy, which later loads report without asking the page.
    const int asked = slots.loads;
    auto snapshot = loaded(storage);
    EXPECT_EQ(snapshot->data->bytes(), saveB.bytes());
    // The saved snapshot carried no hash, yet the copy reports the golden hash of these bytes.
    EXPECT_EQ(*snapshot->hash, LoadGolden().save("player").hash);
    EXPECT_EQ(*snapshot->uid, "u9");
    EXPECT_EQ(slots.loads, asked);
}

// A write made before the slots were read waits for the read: written blind, at a clock behind
// a longer earlier run's records, it would lose to them at the next start.
TEST_F(BrowserPlayerStorageTest, AWriteBeforeTheFirstReadWaitsForItAndIsWhatTheNextStartReads) {
    // With the clock at 800, a stored ts of 5000 lies ahead and both slots are written. A stored
    // ts of 300 lies behind, so only the slot other than the one loaded is written. With nothing
    // stored, the migration fills slot 1 first, which leaves slot 0 for the save.
    const struct {
        const char* name;
        std::vector<std::string> slot0;
        std::vector<std::string> slot1;
        bool readFails;
        // The slots the write reaches, and whether the next start reads it.
        std::vector<int> written;
        bool kept;
    } cases[] = {
        {"an earlier run's record in slot 0",
         {recordOf(5000, 0, saveA, "old").encode()},
         {},
         false,
         {0, 1},
         true},
        {"an earlier run's record in slot 1",
         {},
         {recordOf(5000, 3, saveA, "old").encode()},
         false,
         {0, 1},
         true},
        {"an earlier, shorter run",
         {recordOf(300, 0, saveA, "old").encode()},
         {},
         false,
         {1},
         true},
        {"nothing stored: after the migration", {}, {}, false, {0}, true},
        {"a read that fails: nothing written",
         {recordOf(5000, 0, saveA, "old").encode()},
         {},
         true,
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slots.texts.clear();
        slots.loadAnswer.clear();
        // The counter is reset because each case expects exactly two page reads, one per slot,
        // even when one of them fails.
        slots.loads = 0;
        records.records.clear();
        if (!c.slot0.empty())
            slots.texts[{"", 0}] = c.slot0;
        if (!c.slot1.empty())
            slots.texts[{"", 1}] = c.slot1;
        if (c.readFails)
            slots.loadAnswer[1] = Answer::Fail;
        // A copy taken before the storage exists, against which the slots are compared after the
        // save.
        const auto before = slots.texts;
        host.clock().set(800);
        BrowserPlayerStorage storage(std::nullopt);
        auto saved = save(storage, saveB);
        ASSERT_TRUE(saved->settled);
        EXPECT_EQ(saved->success, !c.readFails) << messageOf(saved->value);
        EXPECT_EQ(slots.loads, 2);
        std::vector<int> written;
        for (int n = 0; n < 2; ++n) {
            const auto now = slots.texts.find({"", n});
            const auto then = before.find({"", n});
            // A slot counts as reached only if its texts changed and its first record holds
            // `saveB`. The state check leaves out the empty record that the migration puts into
            // slot 1. Using `find` keeps the test from creating slots while looking at them.
            if (now != slots.texts.end() && (then == before.end() || then->second != now->second) &&
                BrowserSaveRecord::Decode(now->second.at(0)).state.bytes() == saveB.bytes())
                written.push_back(n);
        }
        EXPECT_EQ(written, c.written);

        // The next start.
        slots.loadAnswer.clear();
        // A second storage stands for the next start: it has no in-memory copy and sees only what
        // the page kept. In the failing case it reads the old `saveA`, so `kept` is false.
        BrowserPlayerStorage next(std::nullopt);
        auto snapshot = loaded(next);
        ASSERT_TRUE(snapshot);
        ASSERT_EQ(snapshot->data.has_value(), true);
        EXPECT_EQ(snapshot->data->bytes() == saveB.bytes(), c.kept);
    }
}

// After the first read a write goes to the page at once: the last change of an account at a
// reload, made as the storage ends, is not lost.
TEST_F(BrowserPlayerStorageTest, AWriteAfterTheReadReachesThePageEvenAsTheStorageEnds) {
    slots.texts[{"", 0}] = {recordOf(100, 0, saveA, "old").encode()};
    host.clock().set(800);
    {
        BrowserPlayerStorage storage(std::nullopt);
        ASSERT_TRUE(loaded(storage));
        PlayerStateSnapshot snapshot;
        snapshot.uid = "u9";
        snapshot.data = saveB;
        // The returned promise is dropped and the storage is destroyed at the closing brace,
        // before any frame has run. The record can reach slot 1 only if the page was called within
        // `saveState` itself or during destruction.
        storage.saveState(snapshot);
    }
    frame(0);
    EXPECT_EQ(slot(1).state.bytes(), saveB.bytes());
    EXPECT_EQ(slot(1).ts, 800);
}

TEST_F(BrowserPlayerStorageTest, AnEmptyPageTakesTheLocalRecordsAndMovesThemIntoSlotOne) {
    struct Case {
        const char* name;
        bool localSave;
    };
    for (const Case c : {Case{"nothing anywhere", false}, Case{"a local save", true}}) {
        SCOPED_TRACE(c.name);
        slots.texts.clear();
        records.records.clear();
        log.lines.clear();
        // Each field is a JSON text of its own, so strings carry their own quotes and the number
        // does not. The prefix "vk" shows up as "vk/" in this key as well as in the slot keys.
        if (c.localSave)
            records.records["gemvale/vk/playerstate@/"] = {
                {"hash", "\"hl\""},
                {"parent", "\"pl\""},
                {"uid", "\"ul\""},
                {"state", "\"" + kestrel::Base64::encode(saveA) + "\""},
                {"seq", "3"}};
        host.clock().set(2500);
        BrowserPlayerStorage storage(std::string("vk"));
        auto snapshot = loaded(storage);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(lines("warning"), std::vector<std::string>{"Loaded from fallback"});
        ASSERT_TRUE(storage.fallback());
        EXPECT_EQ(storage.fallback()->isolationPrefix(), "vk/");
        const BrowserSaveRecord moved = slot(1, "vk/");
        EXPECT_FALSE(slots.texts.count({"vk/", 0}));
        // The moved record is stamped afresh: its ts is the clock's 2500 and its seq is 0,
        // although the local save held seq 3.
        EXPECT_EQ(moved.ts, 2500);
        EXPECT_EQ(moved.seq, 0);
        if (c.localSave) {
            EXPECT_EQ(snapshot->data->bytes(), saveA.bytes());
            EXPECT_EQ(*snapshot->hash, "hl");
            EXPECT_EQ(moved.state.bytes(), saveA.bytes());
            EXPECT_EQ(*moved.uid, "ul");
            EXPECT_EQ(*moved.parent, "pl");
        } else {
            // Finding nothing anywhere still counts as a successful load: the snapshot has no
            // data, and a record with an empty state and a null hash is stored in slot 1.
            EXPECT_FALSE(snapshot->data);
            EXPECT_EQ(moved.state.length(), 0u);
            EXPECT_FALSE(moved.hash);
        }
        // The page is not reset between the two cases, so only the last two calls are compared.
        // They show the prefix and slot 0 being asked before slot 1.
        const std::vector<std::string> asked = page.argsOf("load_local_save");
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[asked.size() - 2], "[\"vk/\",0]");
        EXPECT_EQ(asked.back(), "[\"vk/\",1]");
    }
}

TEST_F(BrowserPlayerStorageTest, AnUndecodableTextIsSkippedNamingItsSlot) {
    // Slot 0 places a good record between text that is not Base64 and an object lacking "seq";
    // slot 1 holds a valid JSON array. A bad text costs only itself, so "good" is still found and
    // the fallback stays unused.
    slots.texts[{"", 0}] = {"not base64!", recordOf(100, 0, saveA, "good").encode(),
                            kestrel::Base64::encode(ByteArray::fromString("{\"ts\":1}"))};
    slots.texts[{"", 1}] = {kestrel::Base64::encode(ByteArray::fromString("[1]"))};
    BrowserPlayerStorage storage(std::nullopt);
    auto snapshot = loaded(storage);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot->hash, "good");
    // The slots answer in either order.
    std::vector<std::string> warnings = lines("warning");
    std::sort(warnings.begin(), warnings.end());
    // Sorting puts the missing "seq" first, because the space after "no" sorts before the "t" of
    // "not"; state 1 comes last. The Base64 message is compared by its beginning only, as `rfind`
    // with position 0 matches nowhere else.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[1].rfind("Skipped a record of state 0: record text: not Base64", 0), 0u)
        << warnings[1];
    EXPECT_EQ(warnings[0], "Skipped a record of state 0: record text: no \"seq\"");
    EXPECT_EQ(warnings[2], "Skipped a record of state 1: record text: Array, not an object");
    EXPECT_FALSE(storage.fallback());
}

TEST_F(BrowserPlayerStorageTest, AWinningSlotWhoseSaveDoesNotReadYieldsToTheOther) {
    slots.texts[{"", 0}] = {recordOf(100, 0, saveA, "good").encode()};
    // This record decodes well and wins with ts 200; only the save inside it is broken JSON. The
    // storage thus has to fall back after choosing a slot, not while reading the texts.
    slots.texts[{"", 1}] = {recordOf(200, 0, ByteArray::fromString("{broken"), "bad").encode()};
    BrowserPlayerStorage storage(std::nullopt);
    auto snapshot = loaded(storage);
    EXPECT_EQ(*snapshot->hash, "good");
    ASSERT_EQ(lines("warning").size(), 1u);
    EXPECT_EQ(lines("warning")[0].rfind("State 1 holds a save that does not read, state 0 taken: "
                                        "save data: invalid JSON",
                                        0),
              0u);
    // The highest "ts" stays the damaged record's, and the next write replaces that one.
    host.clock().set(250);
    // 250 lies above the damaged record's 200, so a single slot is written. Slot 0 was the one
    // taken, so the write goes to slot 1 and the good record survives.
    ASSERT_TRUE(save(storage, saveB)->success);
    EXPECT_EQ(*slot(0).hash, "good");
    EXPECT_EQ(slot(1).ts, 250);
}

TEST_F(BrowserPlayerStorageTest, AFailedPageReadRejectsMigratesNothingAndIsAskedAgain) {
    slots.texts[{"", 0}] = {recordOf(100, 0, saveA, "good").encode()};
    // A local save that would be migrated if the failed read were mistaken for an empty page. The
    // empty list of "store_local_save" calls shows that it was left alone.
    records.records["gemvale/playerstate@/"] = {{"state", "\"\""}, {"uid", "\"other\""}};
    // Slot 0 answers with a good record, but one failed slot is enough to reject the load: the
    // unread slot might hold a newer one.
    slots.loadAnswer[1] = Answer::Fail;
    BrowserPlayerStorage storage(std::nullopt);
    auto failed = load(storage);
    ASSERT_TRUE(failed->settled);
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(messageOf(failed->value), "cannot read the page's save slot 1: storage blocked");
    EXPECT_EQ(lines("warning"),
              std::vector<std::string>{"Failed to load state 1: storage blocked"});
    EXPECT_TRUE(page.argsOf("store_local_save").empty());
    EXPECT_FALSE(storage.fallback());

    // An answer that is not a list fails the same way.
    page.script("load_local_save", [](testing_support::FakePage& p, const std::string&) {
        p.settle(p.allocate(), true, "{}");
        return std::string("\"promise\"");
    });
    auto odd = load(storage);
    EXPECT_FALSE(odd->success);
    const std::string oddMessage = messageOf(odd->value);
    EXPECT_NE(oddMessage.find(": the answer is Object, not a list of record texts"),
              std::string::npos)
        << oddMessage;

    // Puts the normal slot handlers back over the script. The same storage object then loads
    // successfully, so an earlier failure is not remembered.
    slots.install(page);
    slots.loadAnswer.clear();
    slots.texts[{"", 0}] = {recordOf(100, 0, saveA, "good").encode()};
    auto snapshot = loaded(storage);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot->hash, "good");
    EXPECT_TRUE(page.argsOf("store_local_save").empty());
}

TEST_F(BrowserPlayerStorageTest, APageThatNeverAnswersLeavesTheLoadPending) {
    // Only slot 0 stays silent. Two counted loads show that slot 1 is asked without waiting for
    // slot 0, while the result waits for both.
    slots.loadAnswer[0] = Answer::Never;
    BrowserPlayerStorage storage(std::nullopt);
    auto pending = load(storage);
    frame(1000);
    EXPECT_FALSE(pending->settled);
    EXPECT_EQ(slots.loads, 2);
}

TEST_F(BrowserPlayerStorageTest, AFailedStoreRejectsTheSaveAndTheCopyHoldsIt) {
    BrowserPlayerStorage storage(std::nullopt);
    ASSERT_TRUE(loaded(storage));
    // Loading the empty page has already migrated an empty record into slot 1, so the next save
    // goes to slot 0, the one made to fail.
    slots.storeAnswer[0] = Answer::Fail;
    auto failed = save(storage, saveA);
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(messageOf(failed->value), "storage blocked");
    // A page that answers at once instead of through a promise fails too.
    page.answer("store_local_save", "true");
    EXPECT_FALSE(save(storage, saveB)->success);
    // The copy is updated even though the page refused both saves, so this run keeps seeing its
    // latest state while the caller learns of the failure through the rejected promise.
    EXPECT_EQ(loaded(storage)->data->bytes(), saveB.bytes());
}

}  // namespace
}  // namespace match3
