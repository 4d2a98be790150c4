/*
 * Checks how a level id becomes level bytes: a manifest maps ranges of ids to chunk names, a chunk
 * finds the entry in a hash table, and ChunkedLevelProvider joins both steps over a DataRegistry.
 * The first tests build manifests and chunks in memory, some of them damaged byte by byte. The
 * provider tests read through MemoryVfs, which counts reads and can fail them or hold them back.
 * There a request is started with ask(), and drain() must run some frames before its answer can be
 * relied on.
 */
#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "match3/level/collection/ChunkedLevelProvider.h"
#include "match3/level/collection/LevelChunk.h"
#include "match3/level/collection/LevelCollectionManifest.h"
#include "match3/level/collection/LevelProviders.h"
#include "promise/PromiseTestFixture.h"
#include "support/LevelCollectionWriter.h"
#include "vfs/OperationToken.h"

using namespace match3;
using kestrel::ByteArray;
using kestrel::KestrelError;
using testing_support::LevelCollectionWriter;

namespace {

// A dash stands for "no chunk", so hits and misses can share one table of expected strings.
std::string Lookup(const LevelCollectionManifest& m, const std::string& id) {
    return m.resolveChunkID(id).value_or("-");
}

// Turns the outcome of a call into text. A KestrelError is written as its code, a colon and its
// message, which the tests compare in full; a call that throws nothing gives "no error", so a
// missing refusal shows up as a plain mismatch.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const KestrelError& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// Shorter ids sort before longer ones, and ids of equal length sort by character. That is why the
// range "a" to "m" stands between "6" to "9" and "10" to "19" in the manifest.
TEST(LevelCollectionManifestTest, FindsTheRangeOfAnIdInLengthFirstOrder) {
    const LevelCollectionManifest m(LevelCollectionWriter::Manifest({
        {"1", "5", "c1"},
        {"6", "9", "c2"},
        {"a", "m", "c3"},
        {"10", "19", "c4"},
        {"20", "20", "c5"},
        {"100", "999", "c6"},
    }));
    // The misses fall into gaps: "z" comes after "m" but before the two-character ids, "1a" comes
    // after "19" and before "20", and "21" lies past the range that holds "20" alone. The empty id
    // and "0" sort before "1", and "9999" is longer than the last bound. "555" is a hit, since it
    // lies between "100" and "999".
    const std::pair<std::string, std::string> cases[] = {
        {"1", "c1"}, {"3", "c1"},   {"5", "c1"},  {"6", "c2"},  {"9", "c2"},   {"a", "c3"},
        {"m", "c3"}, {"z", "-"},    {"10", "c4"}, {"19", "c4"}, {"1a", "-"},   {"20", "c5"},
        {"21", "-"}, {"100", "c6"}, {"0", "-"},   {"", "-"},    {"9999", "-"}, {"555", "c6"},
    };
    for (const auto& [id, chunk] : cases)
        EXPECT_EQ(Lookup(m, id), chunk) << id;
}

TEST(LevelCollectionManifestTest, EmptyDamagedAndCyclicManifests) {
    const LevelCollectionManifest empty(LevelCollectionWriter::Manifest({}));
    EXPECT_EQ(Lookup(empty, "1"), "-");

    ByteArray bad = LevelCollectionWriter::Manifest({{"1", "2", "c"}});
    // One changed byte at the start is enough for a refusal in the constructor, before any lookup.
    bad.data()[0] = 'X';
    EXPECT_EQ(ErrorOf([&] { LevelCollectionManifest{bad}; }),
              "invalid_level_manifest: Invalid level manifest file.");
    // Four bytes with nothing after them are refused with the same error instead of being read
    // past their end.
    EXPECT_EQ(ErrorOf([&] { LevelCollectionManifest{ByteArray::fromString("LMAN")}; }),
              "invalid_level_manifest: Invalid level manifest file.");

    // The root's right child is the root itself: an id above its range would descend forever.
    ByteArray cyclic = LevelCollectionWriter::Manifest({{"1", "2", "c"}});
    // The root node starts at offset 12 and its right link lies 8 bytes in, so the value 12
    // written at byte 20 points back to the root. Id "1" is still found because it is in the
    // root's range and no link is followed; "3" lies above "2", goes right and meets the same node
    // again.
    cyclic.putInt(12 + 8, 12, kestrel::Endian::LittleEndian);
    const LevelCollectionManifest m(cyclic);
    EXPECT_EQ(Lookup(m, "1"), "c");
    EXPECT_EQ(
        ErrorOf([&] { m.resolveChunkID("3"); }),
        "level_manifest_cycle: Level manifest child links come back to the node at offset 12");

    // A bound offset outside the file is refused by the bounds check, naming it.
    ByteArray outside = LevelCollectionWriter::Manifest({{"1", "2", "c"}});
    // The field 4 bytes into the root, at byte 16, gets an offset far beyond this small file. The
    // test looks only for the number 5000 in the message, so the wording around it may change.
    outside.putInt(12 + 4, 5000, kestrel::Endian::LittleEndian);
    EXPECT_NE(ErrorOf([&] { LevelCollectionManifest(outside).resolveChunkID("1"); }).find("5000"),
              std::string::npos);
}

TEST(LevelChunkTest, FindsEntriesThroughTheirProbeSequence) {
    // The slot count and the two multipliers are passed to the writer, so each case can force its
    // own layout of the hash table.
    struct Case {
        std::string name;
        uint32_t size, c1, c2;
        std::vector<LevelCollectionWriter::Entry> entries;
    };
    // The cases go from a single slot, through entries that must be told apart by their ids, to a
    // table with three entries in three slots, where no empty slot ends a search. The last case
    // uses a multiplier above the signed 32-bit range, so the hash arithmetic must be unsigned.
    const Case cases[] = {
        {"one slot", 1, 31, 37, {{"only", "h-only", "ONLY"}}},
        // Multipliers 0 make both hashes the last byte: a1 and b1 share slot and hashes.
        {"colliding hashes",
         7,
         0,
         0,
         {{"a1", "h-a1", "A1"}, {"b1", "h-b1", "B1"}, {"c2", "h-c2", "C2"}}},
        {"full table", 3, 31, 37, {{"x", "h-x", "X"}, {"y", "h-y", "Y"}, {"z", "h-z", "Z"}}},
        {"spread",
         13,
         2654435761u,
         40503,
         {{"1", "h1", "L1"}, {"2", "h2", "L2"}, {"10", "h10", "L10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chunk = LevelChunk::Make(LevelCollectionWriter::Chunk(c.entries, c.size, c.c1, c.c2));
        for (const auto& e : c.entries) {
            auto level = chunk->getLevel(e.id);
            ASSERT_NE(level, nullptr) << e.id;
            EXPECT_EQ(level->levelID, e.id);
            EXPECT_EQ(level->hash, e.hash);
            EXPECT_EQ(chunk->getLevelData(level.get()).toString(), e.bytes);
            // The same pointer is expected, not just an equal value: a second lookup returns the
            // object made by the first.
            EXPECT_EQ(chunk->getLevel(e.id), level) << "lookups are remembered";
        }
        // A miss has to end in every layout, the full table included, where the probe can stop
        // only by noticing that it has gone round.
        EXPECT_EQ(chunk->getLevel("missing"), nullptr);
    }
}

TEST(LevelChunkTest, WrappedProbeWarnsAndEmptySlotEndsQuietly) {
    testing_support::LogCapture log;
    auto full = LevelChunk::Make(LevelCollectionWriter::Chunk(
        {{"x", "h", "X"}, {"y", "h", "Y"}, {"z", "h", "Z"}}, 3, 31, 37));
    // All three slots are taken, so the search for "w" meets no empty slot and comes back to its
    // start. That case is logged, unlike a search that ends at an empty slot.
    EXPECT_EQ(full->getLevel("w"), nullptr);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Level ID w not found in hash table.");
    EXPECT_EQ(full->getLevel("w"), nullptr);
    EXPECT_EQ(log.at("warning").size(), 1u) << "a miss is remembered";

    // With one entry in five slots the search for "q" ends without a message, so the count stays
    // at the one warning from the full table.
    auto sparse = LevelChunk::Make(LevelCollectionWriter::Chunk({{"x", "h", "X"}}, 5, 31, 37));
    EXPECT_EQ(sparse->getLevel("q"), nullptr);
    EXPECT_EQ(log.at("warning").size(), 1u);
}

TEST(LevelChunkTest, DamagedChunksAreRefused) {
    const ByteArray good = LevelCollectionWriter::Chunk({{"a", "h", "A"}}, 2, 31, 37);
    // Works on a fresh copy each time, so every refusal below comes from a single changed field.
    auto patched = [&](size_t at, int32_t v) {
        ByteArray b = good;
        b.putInt(at, v, kestrel::Endian::LittleEndian);
        return b;
    };
    const std::string invalid = "invalid_level_chunk: Invalid level chunk file.";
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(patched(0, 0)); }), invalid);
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(patched(4, 2)); }), invalid);
    // Offset 12 holds the slot count. Zero would leave no slot to start a search from, and 1000
    // slots would reach past the end of a chunk written with two.
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(patched(12, 0)); }), invalid) << "S = 0";
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(patched(12, 1000)); }), invalid) << "table outside";
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(patched(8, -4)); }), invalid);

    // The entry's stored id is changed from "a" to "b", its slot kept.
    ByteArray renamed = good;
    // The table has two slots, 12 bytes apart, and the only entry may be in either, depending on
    // its hash. The entry offsets are read at bytes 24 and 36; the one that is positive belongs to
    // the used slot.
    const int32_t entry = renamed.intAt(24, kestrel::Endian::LittleEndian) > 0
                              ? renamed.intAt(24, kestrel::Endian::LittleEndian)
                              : renamed.intAt(36, kestrel::Endian::LittleEndian);
    // The entry begins with a two-byte length, so its id character is at entry + 2. The slot still
    // matches the hashes of "a", so the lookup reaches the entry and must turn it down by
    // comparing the id itself.
    renamed.data()[entry + 2] = 'b';
    EXPECT_EQ(LevelChunk::Make(renamed)->getLevel("a"), nullptr) << "the stored id decides";

    // A length that runs past the end.
    ByteArray longer = good;
    // The steps skip the id's two-byte length and its one character, then the same for the hash
    // "h". This lands at entry + 6, where the four-byte length of the level data is stored; 1000
    // is far more than the chunk holds.
    longer.putInt(static_cast<size_t>(entry) + 2 + 1 + 2 + 1, 1000, kestrel::Endian::LittleEndian);
    EXPECT_NE(ErrorOf([&] { LevelChunk::Make(longer)->getLevel("a"); }).find("runs past"),
              std::string::npos);
    EXPECT_EQ(ErrorOf([&] { LevelChunk::Make(good)->getLevelData(nullptr); }),
              "Parsed level is null");
}

namespace {

// A file system of files in memory that answers inside the call, counts reads by path, and
// fails a path's next reads as told.
class MemoryVfs : public kestrel::IVirtualFileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
    // How many of the next reads of a path fail before it is served normally again.
    std::map<std::string, int> transientFailures;
    // Reads that begin and wait until endWaiting() answers them as not found, or
    // answerWaiting() with the files.
    bool silent = false;
    // The callback is only borrowed and must stay valid until the read is finished. The token is
    // kept here undisposed, since finishWaiting() disposes of it after the last call.
    struct Waiting {
        std::string path;
        kestrel::IVFSReadFileCallback* callback;
        kestrel::OperationToken* token;
    };
    std::vector<Waiting> waiting;

    void endWaiting() { finishWaiting(false); }
    void answerWaiting() { finishWaiting(true); }

    // Each read that is answered here runs through the same order: begin, exactly one of ready,
    // error or not found, then end, and only then is the token disposed of. All of it happens
    // before the function returns.
    void readFile(const kestrel::Path& p, kestrel::IVFSReadFileCallback& cb) override {
        const std::string key = p.toString();
        // Counted before the outcome is known, so failed, missing and waiting reads are included
        // in the totals the tests check.
        ++reads[key];
        auto* t = kestrel::OperationToken::Make();
        cb.onReadFileBegin(*t);
        // Decided after the begin call and before the failure counter, so a read that is held back
        // has properly started and uses up none of the planned failures.
        if (silent) {
            waiting.push_back({key, &cb, t});
            return;
        }
        if (transientFailures[key] > 0) {
            --transientFailures[key];
            // The status 503 in the error's record marks the failure as a passing one. The
            // provider forgets such a failure and reads again, while a file that is not found is
            // remembered.
            cb.onReadFileError(
                *t,
                KestrelError("io_error", "HTTP status $(status)",
                             std::make_shared<kestrel::Record>(kestrel::Record{{"status", 503}})));
        } else if (auto it = files.find(key); it != files.end()) {
            cb.onReadFileReady(*t, ByteArray::fromString(it->second));
        } else {
            cb.onReadFileNotFound(*t);
        }
        cb.onReadFileEnd(*t);
        t->dispose();
    }
    void readDirectory(const kestrel::Path&, kestrel::IVFSReadDirectoryCallback&) override {}
    void queryFileStats(const kestrel::Path&, kestrel::IVFSQueryFileStatsCallback&) override {}
    std::optional<std::string> resolveURI(const kestrel::Path&) override { return std::nullopt; }
    std::optional<std::string> resolveNativePath(const kestrel::Path&) override {
        return std::nullopt;
    }

private:
    // Completes the held reads in the order they began. The files are looked up now, not when the
    // read started, and with withFiles false each read ends as not found even if the file exists.
    void finishWaiting(bool withFiles) {
        // The list is moved out first, so a read begun from inside a callback joins the emptied
        // list and does not disturb this loop. This local list hides the member of the same name
        // that counts reads.
        auto reads = std::move(waiting);
        waiting.clear();
        for (auto [key, cb, t] : reads) {
            if (auto it = files.find(key); withFiles && it != files.end())
                cb->onReadFileReady(*t, ByteArray::fromString(it->second));
            else
                cb->onReadFileNotFound(*t);
            cb->onReadFileEnd(*t);
            t->dispose();
        }
    }
};

class ChunkedLevelProviderTest : public promise_testing::PromiseTest {
protected:
    ChunkedLevelProviderTest() {
        // The manifest names the chunk "high" for 10 to 99, but only "low" gets a file. Ids in the
        // upper range therefore lead to a chunk that can't be found.
        vfs->files["/levels/level-manifest"] =
            LevelCollectionWriter::Manifest({{"1", "9", "low"}, {"10", "99", "high"}}).toString();
        vfs->files["/levels/chunks/low"] =
            LevelCollectionWriter::Chunk(
                {{"1", "hash-1", "LEVEL ONE"}, {"2", "hash-2", "LEVEL TWO"}}, 5, 31, 37)
                .toString();
    }

    struct Answer {
        std::shared_ptr<const LevelReference> asked;
        bool called = false;
        std::string bytes = "<none>";
        std::shared_ptr<const LevelReference> reference;
    };
    // The callback holds its own share of the answer, so it can still be written when the reply
    // arrives late, even after the provider is destroyed.
    std::shared_ptr<Answer> ask(LevelProvider& provider, LevelReference ref) {
        auto a = std::make_shared<Answer>();
        a->asked = std::make_shared<const LevelReference>(std::move(ref));
        provider.resolveLevel(a->asked, [a](std::shared_ptr<ByteArray> bytes,
                                            std::shared_ptr<const LevelReference> r) {
            a->called = true;
            if (bytes)
                a->bytes = bytes->toString();
            a->reference = std::move(r);
        });
        return a;
    }
    // Three frames are enough for the answers of these tests to pass through the promise steps.
    void drain() {
        for (int i = 0; i < 3; ++i)
            frame(0);
    }

    // Has to be declared before the registry, whose initializer uses it.
    std::shared_ptr<MemoryVfs> vfs = std::make_shared<MemoryVfs>();
    std::shared_ptr<kestrel::DataRegistry> registry = std::make_shared<kestrel::DataRegistry>(vfs);
};

}  // namespace

// All three requests start before the first frame runs, so they meet while the manifest and the
// chunk are still on their way. They must share one read of each file, although they ask for two
// different levels.
TEST_F(ChunkedLevelProviderTest, TwoAsksMakeOneContentRequest) {
    ChunkedLevelProvider provider(registry);
    auto a = ask(provider, {"1", std::nullopt});
    auto b = ask(provider, {"1", "old-hash"});
    auto c = ask(provider, {"2", "hash-2"});
    drain();
    EXPECT_EQ(a->bytes, "LEVEL ONE");
    // Compared by value, because the question had no hash and the provider must return a new
    // reference. For level 2 the hash already matched, so there the pointer itself is compared.
    EXPECT_EQ(*a->reference, (LevelReference{"1", "hash-1"}));
    EXPECT_EQ(b->bytes, "LEVEL ONE") << "the collection's version is delivered";
    EXPECT_EQ(*b->reference, (LevelReference{"1", "hash-1"}));
    EXPECT_EQ(c->reference, c->asked) << "a reference that has the hash already comes back";
    EXPECT_EQ(vfs->reads["/levels/level-manifest"], 1);
    EXPECT_EQ(vfs->reads["/levels/chunks/low"], 1);

    auto hash = watch(provider.resolveLevelHash("2"));
    // Id "3" lies in the range of "low", so a chunk is found, but the chunk has no such entry.
    auto none = watch(provider.resolveLevelHash("3"));
    drain();
    EXPECT_EQ(hash->value.asString(), "hash-2");
    EXPECT_FALSE(none->success);
    EXPECT_EQ(messageOf(none->value), "no_such_level");
}

// There are three ways to have no level: "abc" has three characters and sorts after "99", outside
// every range; "12" and "13" belong to the chunk without a file; and a reference with only a hash
// has nothing to look up.
TEST_F(ChunkedLevelProviderTest, MissingLevelsAndChunks) {
    ChunkedLevelProvider provider(registry);
    auto outside = ask(provider, {"abc", std::nullopt});
    auto inMissingChunk = ask(provider, {"12", std::nullopt});
    auto again = ask(provider, {"13", std::nullopt});
    auto hashOnly = ask(provider, {std::nullopt, "h"});
    EXPECT_TRUE(hashOnly->called) << "a reference without an id is answered at once";
    drain();
    for (const auto& a : {outside, inMissingChunk, again, hashOnly}) {
        EXPECT_TRUE(a->called);
        EXPECT_EQ(a->bytes, "<none>");
    }
    for (const auto& a : {outside, inMissingChunk, again, hashOnly})
        EXPECT_EQ(a->reference, a->asked) << "the reference comes back unchanged";
    auto nothing = std::make_shared<Answer>();
    provider.resolveLevel(nullptr, [nothing](std::shared_ptr<ByteArray> bytes,
                                             std::shared_ptr<const LevelReference> r) {
        nothing->called = !bytes && !r;
    });
    EXPECT_TRUE(nothing->called) << "no reference is answered at once with nothing";
    EXPECT_EQ(vfs->reads["/levels/chunks/high"], 1) << "a permanent failure stays cached";
}

// Each ask gets one step further. The first fails at the manifest, the second reads the manifest
// again and fails at the chunk, and the third takes the manifest from the cache and reads the
// chunk again. That makes two reads of each file.
TEST_F(ChunkedLevelProviderTest, TransientFailuresAreDroppedFromTheCache) {
    vfs->transientFailures["/levels/level-manifest"] = 1;
    vfs->transientFailures["/levels/chunks/low"] = 1;
    ChunkedLevelProvider provider(registry);
    auto first = ask(provider, {"1", std::nullopt});
    drain();
    EXPECT_EQ(first->bytes, "<none>");
    auto second = ask(provider, {"1", std::nullopt});
    drain();
    EXPECT_EQ(second->bytes, "<none>") << "the manifest came; the chunk failed this time";
    auto third = ask(provider, {"1", std::nullopt});
    drain();
    EXPECT_EQ(third->bytes, "LEVEL ONE");
    EXPECT_EQ(vfs->reads["/levels/level-manifest"], 2);
    EXPECT_EQ(vfs->reads["/levels/chunks/low"], 2);
}

TEST_F(ChunkedLevelProviderTest, APendingManifestIsLetGoWithTheProvider) {
    vfs->silent = true;
    auto provider = std::make_unique<ChunkedLevelProvider>(registry);
    auto a = ask(*provider, {"1", std::nullopt});
    drain();
    EXPECT_FALSE(a->called);
    // The fixture's own share is dropped next, so only the provider or something it left behind
    // could keep the registry alive. The weak pointer shows that the pending read does not.
    std::weak_ptr<kestrel::DataRegistry> held = registry;
    registry.reset();
    provider.reset();
    EXPECT_TRUE(held.expired()) << "the read still waits, but no longer holds the provider";
    // The request outlives its provider: once the read ends, its callback is still called, with no
    // bytes.
    vfs->endWaiting();
    drain();
    EXPECT_TRUE(a->called);
    EXPECT_EQ(a->bytes, "<none>");
}

TEST_F(ChunkedLevelProviderTest, ARequestWhoseProviderWentBeforeTheManifestIsRefused) {
    vfs->silent = true;
    auto provider = std::make_unique<ChunkedLevelProvider>(registry);
    auto hash = watch(provider->resolveLevelHash("1"));
    auto a = ask(*provider, {"2", std::nullopt});
    drain();
    EXPECT_FALSE(hash->settled);
    registry.reset();
    provider.reset();
    // The real manifest is delivered this time and would lead id "1" to the chunk "low". The
    // refusal therefore comes from the missing provider and not from a missing file.
    vfs->answerWaiting();
    drain();
    EXPECT_TRUE(hash->settled);
    EXPECT_FALSE(hash->success);
    EXPECT_EQ(messageOf(hash->value), "level_provider_gone");
    EXPECT_TRUE(a->called);
    EXPECT_EQ(a->bytes, "<none>");
    EXPECT_EQ(vfs->reads["/levels/chunks/low"], 0) << "no chunk is asked for a provider gone";
}

TEST_F(ChunkedLevelProviderTest, DamagedChunkStaysRefused) {
    // The file is found and read, but it can't be parsed as a chunk. Unlike a 503, this result is
    // kept: the second ask comes after the first has settled and still causes no new read.
    vfs->files["/levels/chunks/low"] = "LCHN broken";
    ChunkedLevelProvider provider(registry);
    auto a = ask(provider, {"1", std::nullopt});
    drain();
    auto b = ask(provider, {"2", std::nullopt});
    drain();
    EXPECT_EQ(a->bytes, "<none>");
    EXPECT_EQ(b->bytes, "<none>");
    EXPECT_EQ(vfs->reads["/levels/chunks/low"], 1);
}

// Without a project folder the chunked provider is chosen in either build. With one, a developer
// build makes a different provider and logs the folder, while other builds throw instead of
// quietly falling back to the collection.
TEST_F(ChunkedLevelProviderTest, ProviderChoiceFollowsTheProjectFolderAndTheBuild) {
    auto chunked = LevelProviders::Make(std::nullopt, registry);
    EXPECT_NE(dynamic_cast<ChunkedLevelProvider*>(chunked.get()), nullptr);
#ifdef GEMVALE_DEVELOPER
    auto dev = LevelProviders::Make("/project", registry);
    EXPECT_EQ(dynamic_cast<ChunkedLevelProvider*>(dev.get()), nullptr);
    ASSERT_FALSE(log.at("info").empty());
    EXPECT_EQ(log.at("info").back().text, "Developer level provider: /project");
#else
    EXPECT_EQ(ErrorOf([&] { LevelProviders::Make("/project", registry); }),
              "developer_build_only: Levels from the project folder /project need a developer "
              "build");
#endif
}
