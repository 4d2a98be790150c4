/*
 * Checks a local save store that keeps two records and writes them in turn, so that one good save
 * survives a failed or damaged write. Loading takes the record with the higher "seq" whose save
 * can be read; the next save goes to the other record with the number after it. The tests fill
 * in-memory records by hand, let a storage load and save through promises that settle in a frame,
 * then compare the raw records. A second storage object over the same records stands for a
 * restart, since the first one keeps a copy in memory.
 */
#include "match3/service/save/SharedObjectPlayerStorage.h"

#include <gtest/gtest.h>

#include "data/Base64.h"
#include "error/Error.h"
#include "match3/service/save/SaveGolden.h"
#include "match3/service/save/SaveSerializer.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::platform::LocalRecords;
using save_testing::LoadGolden;

// Memory records whose writes can be made to fail.
class FailingRecords : public kestrel::testsupport::MemoryRecords {
public:
    // Throws before anything reaches the base class, so a failed access leaves the records and the
    // base's counters as they were.
    Entries read(std::string_view name, std::string_view path) override {
        if (failReads)
            throw kestrel::Error("database locked");
        return MemoryRecords::read(name, path);
    }
    void write(std::string_view name, std::string_view path, const Entries& entries) override {
        if (failWrites)
            throw kestrel::Error("disk full");
        MemoryRecords::write(name, path, entries);
    }
    // Switched by a test between calls, which lets the same storage object meet a failure and then
    // a recovery.
    bool failWrites = false;
    bool failReads = false;
};

// A stored record as the local records hold it; seq < 0 leaves "seq" out.
LocalRecords::Entries stored(const ByteArray& state, int seq, const std::string& hash = "h",
                             const std::string& uid = "u1", const std::string& parent = "p") {
    // The order of the entries matters: tests reach "hash" as [0], "state" as [3] and "seq" as
    // [4], and whole records are compared entry by entry. Values are JSON text, so strings carry
    // their quotes while seq does not.
    LocalRecords::Entries out = {{"hash", "\"" + hash + "\""},
                                 {"parent", "\"" + parent + "\""},
                                 {"uid", "\"" + uid + "\""},
                                 {"state", "\"" + kestrel::Base64::encode(state) + "\""}};
    if (seq >= 0)
        out.emplace_back("seq", std::to_string(seq));
    return out;
}

class SharedObjectPlayerStorageTest : public promise_testing::PromiseTest {
protected:
    // Installing returns the records that were in place before, which the destructor puts back.
    // `records` is declared ahead of previous_ and is therefore already constructed when its
    // address is passed on here.
    SharedObjectPlayerStorageTest() : previous_(LocalRecords::install(&records)) {}
    ~SharedObjectPlayerStorageTest() override { LocalRecords::install(previous_); }

    // Runs the frame in which the promise settles. A rejected load is recorded as a test failure
    // and gives nullptr, which a caller has to check before using the snapshot.
    std::shared_ptr<PlayerStateSnapshot> load(SharedObjectPlayerStorage& storage) {
        auto outcome = watch(storage.loadState());
        frame(0);
        EXPECT_TRUE(outcome->success) << messageOf(outcome->value);
        return outcome->success ? PlayerStateSnapshot::From(outcome->value) : nullptr;
    }
    // Saves under fixed names, uid "u9" and parent "p9", so a record written by the test differs
    // from one made by stored(). Passing nullopt as the hash leaves it to the storage to compute
    // one.
    std::shared_ptr<promise_testing::Outcome> save(SharedObjectPlayerStorage& storage,
                                                   const ByteArray& bytes,
                                                   std::optional<std::string> hash = "hs") {
        PlayerStateSnapshot snapshot;
        snapshot.uid = "u9";
        snapshot.parentHash = "p9";
        snapshot.hash = std::move(hash);
        snapshot.data = bytes;
        auto outcome = watch(storage.saveState(snapshot));
        frame(0);
        return outcome;
    }
    // Keeps only the storage's own warnings; the serializer, for one, logs under another sender.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            if (line.sender == "local-save")
                out.push_back(line.text);
        return out;
    }

    const ByteArray& saveA = LoadGolden().save("nested").bytes;
    const ByteArray& saveB = LoadGolden().save("player").bytes;
    FailingRecords records;

private:
    LocalRecords* previous_;
};

// Keys of the in-memory records: the record name, then "@" and the path "/". A is slot 0 and B is
// slot 1.
constexpr const char* A = "gemvale/playerstate@/";
constexpr const char* B = "gemvale/playerstate1@/";

// A tie goes to A, and a missing "seq" counts no higher than 0. A record without "state" is passed
// over along with its number: A with 3 beats B with 100, and the next write is 4, not 101. With no
// record at all, the first write goes to B as number 1.
TEST_F(SharedObjectPlayerStorageTest, TheNewerRecordHoldingAStateIsReadAndTheOtherWrittenNext) {
    struct Case {
        const char* name;
        int seqA;  // -2: no record, -1: a record without "seq"
        bool stateA;
        int seqB;
        bool stateB;
        int taken;  // 0 A, 1 B, -1 nothing
        int nextSeq;
    };
    const Case cases[] = {
        {"seq 7 and 8", 7, true, 8, true, 1, 9},  {"seq 8 and 7", 8, true, 7, true, 0, 9},
        {"equal seq", 5, true, 5, true, 0, 6},    {"B without state", 3, true, 100, false, 0, 4},
        {"only B", -2, false, 3, true, 1, 4},     {"A without seq", -1, true, 0, true, 0, 1},
        {"nothing", -2, false, -2, false, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.records.clear();
        auto put = [&](const char* name, int seq, bool state, const ByteArray& bytes) {
            if (seq == -2)
                return;
            LocalRecords::Entries entries =
                stored(bytes, seq, std::string(name) == A ? "hA" : "hB");
            // Takes out the "state" entry, the fourth that stored() puts in.
            if (!state)
                entries.erase(entries.begin() + 3);
            records.records[name] = entries;
        };
        put(A, c.seqA, c.stateA, saveA);
        put(B, c.seqB, c.stateB, saveB);
        SharedObjectPlayerStorage storage(std::nullopt);
        auto snapshot = load(storage);
        ASSERT_TRUE(snapshot);
        if (c.taken < 0) {
            EXPECT_FALSE(snapshot->data);
            EXPECT_FALSE(snapshot->uid);
        } else {
            EXPECT_EQ(snapshot->data->bytes(), (c.taken == 0 ? saveA : saveB).bytes());
            EXPECT_EQ(*snapshot->hash, c.taken == 0 ? "hA" : "hB");
            EXPECT_EQ(*snapshot->parentHash, "p");
            EXPECT_EQ(*snapshot->uid, "u1");
        }
        // The index operator adds an empty entry for a missing key, so in the case "nothing" an
        // empty record is compared with an empty one.
        const LocalRecords::Entries before = records.records[c.taken == 1 ? B : A];
        ASSERT_TRUE(save(storage, saveA)->success);
        const char* written = c.taken == 1 ? A : B;
        // Comparing the complete record also fixes the order and the JSON form of the entries, not
        // just the new number.
        EXPECT_EQ(records.records[written], stored(saveA, c.nextSeq, "hs", "u9", "p9"));
        EXPECT_EQ(records.records[c.taken == 1 ? B : A], before) << "the record read is kept";
        EXPECT_EQ(storage.sequence(), c.nextSeq);
        EXPECT_EQ(storage.currentSlot(), c.taken == 1 ? 0 : 1);
    }
}

// The three writes go to B as 1, to A as 2 and to B again as 3, replacing the first. The reopened
// storage therefore finds 3 against 2 and loads B.
TEST_F(SharedObjectPlayerStorageTest, WritesAlternateAndAReopenedStorageReadsTheLast) {
    SharedObjectPlayerStorage storage(std::nullopt);
    ASSERT_TRUE(save(storage, saveA)->success);
    ASSERT_TRUE(save(storage, saveB)->success);
    ASSERT_TRUE(save(storage, saveA, std::nullopt)->success);
    EXPECT_EQ(records.records[A][4].second, "2");
    EXPECT_EQ(records.records[B][4].second, "3");
    // No hash given: the SHA-1 of the bytes is stored.
    EXPECT_EQ(records.records[B][0].second, "\"" + LoadGolden().save("nested").hash + "\"");

    SharedObjectPlayerStorage reopened(std::nullopt);
    auto snapshot = load(reopened);
    EXPECT_EQ(snapshot->data->bytes(), saveA.bytes());
    EXPECT_EQ(*snapshot->hash, LoadGolden().save("nested").hash);
    EXPECT_EQ(*snapshot->parentHash, "p9");
    EXPECT_EQ(*snapshot->uid, "u9");
}

// A save without data still writes a record, with null for the missing hashes and an empty state
// text. Reading it gives back the uid but no data, both from the storage that wrote it and from a
// reopened one.
TEST_F(SharedObjectPlayerStorageTest, AnEmptySaveKeepsItsUidAndNoData) {
    SharedObjectPlayerStorage storage(std::nullopt);
    PlayerStateSnapshot none;
    none.uid = "u3";
    auto outcome = watch(storage.saveState(none));
    frame(0);
    ASSERT_TRUE(outcome->success);
    const LocalRecords::Entries expected = {
        {"hash", "null"}, {"parent", "null"}, {"uid", "\"u3\""}, {"state", "\"\""}, {"seq", "1"}};
    EXPECT_EQ(records.records[B], expected);
    auto snapshot = load(storage);
    EXPECT_EQ(*snapshot->uid, "u3");
    EXPECT_FALSE(snapshot->data);
    EXPECT_FALSE(snapshot->hash);
    EXPECT_FALSE(snapshot->parentHash);
    SharedObjectPlayerStorage reopened(std::nullopt);
    auto again = load(reopened);
    EXPECT_EQ(*again->uid, "u3");
    EXPECT_FALSE(again->data);
}

// The isolation name gets its own folder level, so accounts kept under "vk" never share a record
// with the plain store. The first write of a new storage goes to slot 1, which is why
// "playerstate1" is the record looked for.
TEST_F(SharedObjectPlayerStorageTest, TheIsolationStandsBetweenTheFolderAndTheRecordName) {
    SharedObjectPlayerStorage vk(std::string("vk"));
    SharedObjectPlayerStorage plain(std::string(""));
    EXPECT_EQ(vk.recordName(0), "gemvale/vk/playerstate");
    EXPECT_EQ(vk.recordName(1), "gemvale/vk/playerstate1");
    EXPECT_EQ(plain.recordName(0), "gemvale/playerstate");
    EXPECT_EQ(vk.isolationPrefix(), "vk/");
    EXPECT_EQ(plain.isolationPrefix(), "");
    save(vk, saveA);
    EXPECT_TRUE(records.records.count("gemvale/vk/playerstate1@/"));
    EXPECT_FALSE(records.records.count(B));
}

// Damage shows at two levels. A record with a bad field is skipped outright; one with valid fields
// but an unparsable save gives way to the other record. In both situations the damaged record has
// the higher seq and would have been taken if it were intact.
TEST_F(SharedObjectPlayerStorageTest, ADamagedRecordIsSkippedAndAnUnreadableSaveYields) {
    struct Case {
        const char* name;
        LocalRecords::Entries a;
        LocalRecords::Entries b;
        const ByteArray* expected;
        const char* warning;
    };
    LocalRecords::Entries badBase64 = stored(saveB, 9);
    badBase64[3].second = "\"*not base64*\"";
    LocalRecords::Entries badSeq = stored(saveB, 9);
    badSeq[4].second = "\"nine\"";
    // Both are encoded as proper Base64 by stored(), so they pass the checks on the record and
    // fail only when the save inside is parsed.
    const ByteArray garbage = ByteArray::fromString("\x78\x9c garbage");
    const ByteArray garbage2 = ByteArray::fromString("{broken");
    const Case cases[] = {
        {"state not Base64", stored(saveA, 1), badBase64, &saveA,
         "Skipped gemvale/playerstate1: \"state\" is not Base64"},
        {"seq not a number", stored(saveA, 1), badSeq, &saveA,
         "Skipped gemvale/playerstate1: \"seq\" is not an integer"},
        {"newer save does not read", stored(saveA, 1), stored(garbage, 2), &saveA,
         "gemvale/playerstate1 holds a save that does not read, gemvale/playerstate taken: "
         "save data: invalid JSON"},
        // No save that reads: none is loaded, so that the cloud save wins; each record named.
        {"both do not read", stored(garbage2, 1), stored(garbage, 2), nullptr,
         "gemvale/playerstate holds a save that does not read, no local save taken: save data: "
         "invalid JSON"},
        {"the only save does not read",
         stored(garbage2, 1),
         {},
         nullptr,
         "gemvale/playerstate holds a save that does not read, no local save taken: save data: "
         "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty entry list, as in the last case, counts as no record and brings no warning of
        // its own.
        records.records = {{A, c.a}, {B, c.b}};
        log.lines.clear();
        SharedObjectPlayerStorage storage(std::nullopt);
        auto snapshot = load(storage);
        ASSERT_TRUE(snapshot);
        if (c.expected)
            EXPECT_EQ(snapshot->data->bytes(), c.expected->bytes());
        else
            EXPECT_FALSE(snapshot->data);
        // The uid is expected even when no save could be read, so the snapshot still tells whose
        // record it was.
        EXPECT_EQ(*snapshot->uid, "u1");
        const auto lines = warnings();
        const bool both = std::string(c.name) == "both do not read";
        ASSERT_EQ(lines.size(), both ? 2u : 1u);
        // rfind with position 0 tests for a prefix; the parser's own details may follow the
        // expected text.
        EXPECT_EQ(lines[0].rfind(c.warning, 0), 0u) << lines[0];
        // When neither save reads, each record gets its warning, A before B.
        if (both) {
            EXPECT_EQ(lines[1].rfind("gemvale/playerstate1 holds a save that does not read, no "
                                     "local save taken: save data: invalid JSON",
                                     0),
                      0u)
                << lines[1];
        }
        if (!c.expected)
            continue;
        // The next write replaces the damaged record, never the good one.
        const LocalRecords::Entries good = records.records[A];
        // The good save was loaded from A, so the next one goes to B, over the damaged record.
        ASSERT_TRUE(save(storage, saveB)->success);
        EXPECT_EQ(records.records[A], good);
    }
}

// A failed write uses up neither the slot nor the number: A holds 4, the write of 5 to B fails,
// and the retry is again 5 to B. Moving on instead would overwrite A, the only good save.
TEST_F(SharedObjectPlayerStorageTest, AFailedWriteRejectsAndTheRetryGoesToTheSameRecord) {
    records.records[A] = stored(saveA, 4);
    SharedObjectPlayerStorage storage(std::nullopt);
    load(storage);
    records.failWrites = true;
    auto failed = save(storage, saveB);
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(messageOf(failed->value), "disk full");
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"Failed to save state gemvale/playerstate1: disk full"});
    // The in-memory copy holds the new save; the slots are as they were.
    EXPECT_EQ(load(storage)->data->bytes(), saveB.bytes());
    EXPECT_TRUE(records.records[B].empty());
    EXPECT_EQ(records.records[A], stored(saveA, 4));

    records.failWrites = false;
    ASSERT_TRUE(save(storage, saveB)->success);
    EXPECT_EQ(records.records[B][4].second, "5");
    EXPECT_EQ(records.records[A], stored(saveA, 4));
}

// Without reading the slots, the storage cannot know which record is the newest and must be kept,
// so a save is rejected too and no write is attempted. The failure is not remembered: once reads
// work again, the same storage object loads normally.
TEST_F(SharedObjectPlayerStorageTest, AStoreThatCannotBeReadRejectsAndIsReadAgainLater) {
    records.records[A] = stored(saveA, 4);
    records.failReads = true;
    SharedObjectPlayerStorage storage(std::nullopt);
    auto failed = watch(storage.loadState());
    auto notSaved = watch(storage.saveState(PlayerStateSnapshot()));
    frame(0);
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(messageOf(failed->value), "database locked");
    EXPECT_FALSE(notSaved->success);
    EXPECT_EQ(records.writes, 0);
    records.failReads = false;
    EXPECT_EQ(load(storage)->data->bytes(), saveA.bytes());
}

// Changes to the caller's snapshot after a save, or to a loaded snapshot, must not reach the copy
// the storage keeps.
TEST_F(SharedObjectPlayerStorageTest, EachRecordKeepsItsOwnCopyOfTheBytes) {
    SharedObjectPlayerStorage storage(std::nullopt);
    PlayerStateSnapshot snapshot;
    snapshot.data = saveA;
    storage.saveState(snapshot);
    // XOR with 0xff flips all bits, so the byte differs from before whatever its value was.
    snapshot.data->bytes()[0] ^= 0xff;
    EXPECT_EQ(load(storage)->data->bytes(), saveA.bytes());
    auto loaded = load(storage);
    loaded->data->bytes()[0] ^= 0xff;
    EXPECT_EQ(load(storage)->data->bytes(), saveA.bytes());
}

// What is written reads back: a text cut inside a letter is written as the program shows it,
// so the newest save stays the one loaded; a slot record text the reader would refuse is
// refused at the write, naming its field, and the slots keep the last good save.
TEST_F(SharedObjectPlayerStorageTest, TextThatIsNotUtf8NeverMakesASaveThatDoesNotReadBack) {
    // The byte 0xc3 opens a two-byte letter whose second byte is missing. It is written as U+FFFD,
    // the bytes EF BF BD, and the save stays readable.
    auto nick = std::make_shared<kestrel::Record>();
    nick->append("nick", kestrel::Value(std::string("J\xc3")));
    nick->append("coins", kestrel::Value(120.0));
    const ByteArray cut = SaveSerializer::SerializeObject(kestrel::Value(nick));
    // "coins" comes out before "nick" although it was appended second: the deterministic form does
    // not follow insertion order.
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(SaveSerializer::ParseData(cut)),
              "{\"coins\":120,\"nick\":\"J\xEF\xBF\xBD\"}");
    EXPECT_EQ(log.at("warning").back().text,
              "Save text that is not UTF-8 written with U+FFFD in its place: nick");

    {
        // The three saves go to B, A and B, so the cut text is the newest, as number 3 in B. The
        // next write, tried further down, is then due for A, which is the record its warning
        // names.
        SharedObjectPlayerStorage storage(std::nullopt);
        load(storage);
        ASSERT_TRUE(save(storage, saveA)->success);
        ASSERT_TRUE(save(storage, saveA)->success);
        ASSERT_TRUE(save(storage, cut)->success);
    }
    SharedObjectPlayerStorage reopened(std::nullopt);
    EXPECT_EQ(load(reopened)->data->bytes(), cut.bytes());
    EXPECT_TRUE(warnings().empty());

    const auto slots = records.records;
    for (const char* field : {"uid", "hash", "parent"}) {
        SCOPED_TRACE(field);
        PlayerStateSnapshot snapshot;
        snapshot.uid = "u9";
        snapshot.hash = "h9";
        snapshot.parentHash = "p9";
        snapshot.data = saveB;
        // The byte 0xff occurs nowhere in valid UTF-8.
        const std::string bad("\xff");
        (std::string(field) == "uid"    ? snapshot.uid
         : std::string(field) == "hash" ? snapshot.hash
                                        : snapshot.parentHash) = bad;
        log.lines.clear();
        auto outcome = watch(reopened.saveState(snapshot));
        frame(0);
        const std::string error =
            std::string("the slot record's \"") + field + "\" is not valid UTF-8";
        EXPECT_FALSE(outcome->success);
        EXPECT_EQ(messageOf(outcome->value), error);
        EXPECT_EQ(warnings(),
                  std::vector<std::string>{"Failed to save state gemvale/playerstate: " + error});
        // The refusal comes before anything is stored, so both records are still exactly as they
        // were.
        EXPECT_EQ(records.records, slots);
        // A new storage is used because one that failed to write may hold the refused save in
        // memory; only a fresh read shows what the slots contain.
        SharedObjectPlayerStorage again(std::nullopt);
        EXPECT_EQ(load(again)->data->bytes(), cut.bytes());
    }
}

}  // namespace
}  // namespace match3
