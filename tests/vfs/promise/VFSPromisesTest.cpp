/*
 * Checks the adapters that turn the file system's callback interfaces into promises, together with
 * path prefetch, the data registry and the resource decoder. A scripted file system plays a list
 * of callbacks inside the call, and settle() runs frames and writes the outcome as text, so each
 * adapter can be compared with a table. It reuses or clears the objects it hands out, which
 * catches an adapter that keeps a reference instead of a copy. The other promise tests use the
 * development file system over an in-memory disk.
 */
#include <gtest/gtest.h>

#include "vfs/OperationToken.h"
#include "vfs/PathParseError.h"
#include "vfs/ResourceDecoder.h"
#include "vfs/devel/VFSDevelFS.h"
#include "vfs/file/FileOpsFixture.h"
#include "vfs/promise/DataRegistry.h"
#include "vfs/promise/VFSPrefetchPath.h"
#include "vfs/promise/VFSQueryStatsPromise.h"
#include "vfs/promise/VFSReadDirectoryPromise.h"
#include "vfs/promise/VFSReadFilePromise.h"

using namespace kestrel;

namespace {

// A file system that answers every operation inside the call with a scripted sequence of
// callbacks: "notfound", "canceled", "error", "ready:<bytes>" (a read's bytes are handed at
// read position 2), "cursor:<name>", "stats:<kind>"; End always follows.
class ScriptedVfs : public IVirtualFileSystem {
public:
    // All three operations play the same script and skip the steps they have no callback for, so
    // one script can be run through every adapter.
    std::vector<std::string> script;

    void readFile(const Path&, IVFSReadFileCallback& cb) override {
        OperationToken* t = OperationToken::Make();
        cb.onReadFileBegin(*t);
        for (const auto& s : script) {
            if (s == "notfound")
                cb.onReadFileNotFound(*t);
            else if (s == "canceled")
                cb.onReadFileCanceled(*t);
            else if (s == "error")
                cb.onReadFileError(*t, KestrelError("io_error", "broken"));
            else if (s.rfind("ready:", 0) == 0) {
                // The buffer starts at position 2 and is emptied as soon as the callback returns.
                // A receiver must copy it at once, and from the beginning: "abcd" is expected
                // whole and at position 0.
                ByteArray shared = ByteArray::fromString(s.substr(6));
                shared.setPosition(2);
                cb.onReadFileReady(*t, shared);
                shared.clear();
            }
        }
        cb.onReadFileEnd(*t);
        // Every callback gets this token, so it is released only after the last of them.
        t->dispose();
    }
    void readDirectory(const Path&, IVFSReadDirectoryCallback& cb) override {
        OperationToken* t = OperationToken::Make();
        cb.onReadDirectoryBegin(*t);
        // One record is refilled for each cursor. An adapter that kept a reference would give
        // [b,b] for the cursors a and b instead of [a,b].
        VFSFileStats shared;
        for (const auto& s : script) {
            if (s == "notfound")
                cb.onReadDirectoryNotFound(*t);
            else if (s == "canceled")
                cb.onReadDirectoryCanceled(*t);
            else if (s == "error")
                cb.onReadDirectoryError(*t, KestrelError("io_error", "broken"));
            else if (s.rfind("cursor:", 0) == 0) {
                shared.name = s.substr(7);
                shared.kind = VFSFileStats::KIND_FILE;
                cb.onReadDirectoryCursor(*t, shared);
            }
        }
        cb.onReadDirectoryEnd(*t);
        t->dispose();
    }
    void queryFileStats(const Path&, IVFSQueryFileStatsCallback& cb) override {
        OperationToken* t = OperationToken::Make();
        cb.onQueryFileStatsBegin(*t);
        for (const auto& s : script) {
            // There is no branch for "notfound" here, so that script brings only begin and end,
            // and the stats promise is rejected with "unknown reason".
            if (s == "canceled")
                cb.onQueryFileStatsCanceled(*t);
            else if (s == "error")
                cb.onQueryFileStatsError(*t, KestrelError("io_error", "broken"));
            else if (s.rfind("stats:", 0) == 0) {
                VFSFileStats st;
                st.kind = s.substr(6);
                st.name = "n";
                cb.onQueryFileStatsReady(*t, st);
            }
        }
        cb.onQueryFileStatsEnd(*t);
        t->dispose();
    }
    std::optional<std::string> resolveURI(const Path&) override { return std::nullopt; }
    std::optional<std::string> resolveNativePath(const Path&) override { return std::nullopt; }
};

class VFSPromisesTest : public file_testing::FileOpsTest {
protected:
    // What the promise settled with: "ok <text>" or "rejected <text>".
    std::string settle(const PromisePtr& p) {
        auto o = watch(p);
        // The scripted callbacks have already run by now, but the outcome reaches the watcher over
        // frames.
        frames(5);
        if (!o->settled)
            return "pending";
        std::string text;
        // Picks the text by the type of the value, whether resolved or rejected. Bytes also show
        // their read position, and an array shows the names of its records joined by commas.
        if (o->value.isBytes()) {
            text = "'" + o->value.asBytes()->toString() + "' at " +
                   std::to_string(o->value.asBytes()->position());
        } else if (o->value.isBool()) {
            text = o->value.asBool() ? "true" : "false";
        } else if (o->value.isArray()) {
            for (const auto& e : *o->value.asArray())
                text += (text.empty() ? "" : ",") + VFSQueryStatsPromise::FromValue(e).name;
            text = "[" + text + "]";
        } else if (o->value.isRecord()) {
            const VFSFileStats s = VFSQueryStatsPromise::FromValue(o->value);
            text = s.kind + " " + s.name;
        } else if (const auto* e = o->value.errorAs<KestrelError>()) {
            text = e->toString();
        } else {
            text = messageOf(o->value);
        }
        return (o->success ? "ok " : "rejected ") + text;
    }

    ScriptedVfs scripted;
};

}  // namespace

// An end without any answer rejects a file read and a stats query, but gives a listing that is
// simply empty. The word for a canceled read is "cancel", for the other two "canceled". With
// "ready" followed by "error" the read keeps its bytes, as the first outcome counts, while the
// other two skip "ready" and see only the error.
TEST_F(VFSPromisesTest, AdaptersSettleByTheirTable) {
    struct Case {
        std::vector<std::string> script;
        std::string file, list, stats;
    };
    const Case cases[] = {
        {{}, "rejected unknown reason", "ok []", "rejected unknown reason"},
        {{"notfound"}, "rejected not_found", "rejected not_found", "rejected unknown reason"},
        {{"canceled"}, "rejected cancel", "rejected canceled", "rejected canceled"},
        {{"error"},
         "rejected io_error: broken",
         "rejected io_error: broken",
         "rejected io_error: broken"},
        {{"ready:abcd", "error"},
         "ok 'abcd' at 0",
         "rejected io_error: broken",
         "rejected io_error: broken"},
        {{"cursor:a", "cursor:b"},
         "rejected unknown reason",
         "ok [a,b]",
         "rejected unknown reason"},
        {{"stats:file"}, "rejected unknown reason", "ok []", "ok file n"},
    };
    for (const Case& c : cases) {
        scripted.script = c.script;
        EXPECT_EQ(settle(VFSReadFilePromise::Read(scripted, Path::Root())), c.file);
        EXPECT_EQ(settle(VFSReadDirectoryPromise::Read(scripted, Path::Root())), c.list);
        EXPECT_EQ(settle(VFSQueryStatsPromise::Run(scripted, Path::Root())), c.stats);
    }
}

TEST_F(VFSPromisesTest, StatsOfARefilledRecordAreKeptApart) {
    disk.addFile("/root/a.txt", "a");
    disk.addFolder("/root/dir");
    VFSDevelFS fs("/root");
    auto a = VFSQueryStatsPromise::Run(fs, Path::FromString("/a.txt"));
    // Both queries are started before either result is looked at. If they shared a record, the
    // first would show the values of the second.
    auto d = VFSQueryStatsPromise::Run(fs, Path::FromString("/dir"));
    EXPECT_EQ(settle(a), "ok file a.txt");
    EXPECT_EQ(settle(d), "ok directory dir");
}

TEST_F(VFSPromisesTest, PrefetchReadsTheTreeAndAbsorbsFailures) {
    disk.addFile("/root/music/a.mp3", "aa");
    disk.addFile("/root/music/deep/b.mp3", "bb");
    disk.addFile("/root/music/bad.mp3", "xx");
    // The file can still be listed, but reading it fails.
    disk.failReads("/root/music/bad.mp3", "sector gone");
    disk.addFile("/root/other.txt", "o");
    VFSDevelFS fs("/root");
    auto o = watch(VFSPrefetchPath::Run(fs, "/music"));
    // The nested folder has to be listed before its file can be read, so this takes more frames
    // than a single operation.
    frames(20);
    ASSERT_TRUE(o->settled && o->success);
    size_t fileWarnings = 0;
    // Counts by template, so the single failing file must give exactly one warning while the
    // promise still succeeds.
    for (const auto& l : log.at("warning"))
        fileWarnings += l.tmpl == "Failed to prefetch file $(file): $(reason)" ? 1 : 0;
    EXPECT_EQ(fileWarnings, 1u);
    // The file whose read fails counts as opened too; other.txt lies outside /music and must not
    // be touched.
    EXPECT_EQ(disk.openedTotal(), 3) << "the three files below /music, and nothing else";

    // A folder that does not exist counts as success, in line with the absorbed read failures.
    EXPECT_EQ(settle(VFSPrefetchPath::Run(fs, "/nothing")), "ok true");
    EXPECT_EQ(settle(VFSPrefetchPath::Run(fs, "/")),
              "rejected path_escape_root: Path must not escape root directory");
    // An empty path raises inside the call, before there is a promise, unlike "/" above, which
    // comes back as a rejection.
    EXPECT_THROW(VFSPrefetchPath::Run(fs, ""), PathParseError);
}

TEST_F(VFSPromisesTest, DataRegistryReadsByPathText) {
    disk.addFile("/root/data/texts.json", "{\"a\":1}");
    DataRegistry registry(std::make_shared<VFSDevelFS>("/root"));
    EXPECT_EQ(settle(registry.request("/data/texts.json")), "ok '{\"a\":1}' at 0");
    // Caught by hand because the error's code is checked as well as its type; FAIL() is reached
    // only if the call returns.
    try {
        registry.request("");
        FAIL();
    } catch (const PathParseError& e) {
        EXPECT_EQ(e.code(), "path_empty");
    }
}

TEST(ResourceDecoderTest, HandsTheSameBufferBackAndKeepsNoKey) {
    ByteArray bytes = ByteArray::fromString("print(1)");
    bytes.setPosition(3);
    // Compares addresses: the decoder returns a reference to the caller's own buffer, not to a
    // copy.
    EXPECT_EQ(&ResourceDecoder::Decode(bytes), &bytes);
    // The read position set before the call has to survive it, and toString() still gives the
    // whole text from the start.
    EXPECT_EQ(bytes.position(), 3u);
    EXPECT_EQ(bytes.toString(), "print(1)");
    ResourceDecoder::SetKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ01");
    EXPECT_EQ(ResourceDecoder::Key().length(), 0u);
}
