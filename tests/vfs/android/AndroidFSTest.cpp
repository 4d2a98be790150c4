/*
 * Checks a file system whose files are stored under the SHA-1 hash of their bytes and found
 * through a text index of hash and path pairs. A test puts content on the disk with stored(),
 * passes index lines to make(), which waits for the index to settle, and then uses read() to get
 * one read as text. The cases cover untidy index lines, content that is absent or does not match
 * its hash, a missing index, and package paths the folder reader refuses.
 */
#include "vfs/android/AndroidFS.h"

#include <gtest/gtest.h>

#include "crypto/SHA1.h"
#include "vfs/android/FolderPackageReader.h"
#include "vfs/file/FileOpsFixture.h"
#include "vfs/support/VfsRecorder.h"

using namespace kestrel;
using vfs_testing::VfsRecorder;

namespace {

class AndroidFSTest : public file_testing::FileOpsTest {
protected:
    // Puts a file into the package under its hash; returns the hash.
    std::string stored(const std::string& bytes) {
        const std::string hash = SHA1::hexDigest(bytes);
        // The location comes from the same ContentPath function the tests compare addresses with,
        // so the folder layout is not spelled out here.
        disk.addFile("/pkg/" + IndexedContentFS::ContentPath(hash), bytes);
        return hash;
    }
    // The index is written before the file system is built, so it is there whenever loading
    // starts. Only settling is asserted, so a test that cares about the entries must check them by
    // reading.
    std::unique_ptr<AndroidFS> make(const std::string& index) {
        disk.addFile("/pkg/index/list", index);
        auto fs = std::make_unique<AndroidFS>(std::make_shared<FolderPackageReader>("/pkg"),
                                              "file:///android_asset");
        auto o = watch(fs->indexReady());
        frames(10);
        EXPECT_TRUE(o->settled);
        return fs;
    }
    std::string read(IVirtualFileSystem& fs, const char* path) {
        VfsRecorder r;
        fs.readFile(Path::FromString(path), r);
        frames(10);
        return r.joined();
    }
    // Picks log entries by their template, which stays the same whatever line or reason was filled
    // in, and returns the filled texts.
    std::vector<std::string> errors(const std::string& tmpl) const {
        std::vector<std::string> out;
        for (const auto& l : log.at("error"))
            if (l.tmpl == tmpl)
                out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST_F(AndroidFSTest, LenientIndexLinesParse) {
    const std::string a = stored("sound a"), b = stored("script b"), c = stored("c");
    // The path ends at the first blank after it starts, so "sounds/a b.mp3" is filed as /sounds/a
    // and the full name is not found. A lone CR ends a line as well, and the last line needs no
    // break.
    auto fs = make("\t" + a + " sounds/a b.mp3  \n\r" +    // LF CR is one break; the blank cuts
                   "\r\n   \n" + b + " scripts/b.lua\r" +  // blank lines skipped
                   "abc\n" +                               // no blank: logged, skipped
                   "xyz scripts/bad.lua\n" +               // malformed hash: refused
                   c + " scripts/../c.lua\n" +             // a ".." part: refused
                   c + " c.txt");
    EXPECT_EQ(read(*fs, "/sounds/a"), "begin | ready 'sound a' | end");
    EXPECT_EQ(read(*fs, "/sounds/a b.mp3"), "begin | not found | end");
    EXPECT_EQ(read(*fs, "/scripts/b.lua"), "begin | ready 'script b' | end");
    EXPECT_EQ(read(*fs, "/c.txt"), "begin | ready 'c' | end");
    // The line parameter holds the text of the bad line, not its number.
    EXPECT_EQ(errors("Index file format error at line $(line)"),
              std::vector<std::string>{"Index file format error at line abc"});
    // The malformed hash and the ".." part make two refusals. Neither stops the parse, since c.txt
    // on the last line is still readable.
    EXPECT_EQ(errors("Index file entry refused at line $(line): $(reason)").size(), 2u);
    // The address is the base given to the constructor, a slash and the content path; the native
    // path is the content path alone.
    EXPECT_EQ(fs->resolveURI(Path::FromString("/c.txt")),
              "file:///android_asset/" + IndexedContentFS::ContentPath(c));
    EXPECT_EQ(fs->resolveNativePath(Path::FromString("/c.txt")), IndexedContentFS::ContentPath(c));
}

TEST_F(AndroidFSTest, FailedAndTamperedReads) {
    const std::string good = stored("good");
    const std::string lost = SHA1::hexDigest("never packaged");
    const std::string tampered = SHA1::hexDigest("original");
    // The file lies under the hash of "original" but holds other bytes, so it is found and loaded,
    // and only the comparison of hashes can reject it.
    disk.addFile("/pkg/" + IndexedContentFS::ContentPath(tampered), "changed");
    auto fs = make(good + " good.txt\n" + lost + " lost.txt\n" + tampered + " t.txt\n");
    const std::string failed = read(*fs, "/lost.txt");
    // rfind with position 0 matches only at the start, so this is a prefix test; the reason after
    // the code is left open.
    EXPECT_EQ(failed.rfind("begin | error unknown_error: ", 0), 0u) << failed;
    size_t warnings = 0;
    for (const auto& l : log.at("warning"))
        warnings += l.tmpl == "Failed to load $(url): $(reason)" ? 1 : 0;
    EXPECT_EQ(warnings, 1u) << "one read, no retries";
    const std::string mismatch = read(*fs, "/t.txt");
    EXPECT_NE(mismatch.find("error content_hash_mismatch: Content of index/"), std::string::npos)
        << mismatch;
    // A good file still reads after the two failures.
    EXPECT_EQ(read(*fs, "/good.txt"), "begin | ready 'good' | end");
}

TEST_F(AndroidFSTest, MissingIndexLeavesAnEmptyRoot) {
    // make() is bypassed because it would write an index. Both queries are sent before a frame has
    // run, and the failed index load ends in an empty tree, not in errors.
    auto fs = std::make_unique<AndroidFS>(std::make_shared<FolderPackageReader>("/pkg"), "pkg:");
    VfsRecorder list, stats;
    fs->readDirectory(Path::Root(), list);
    fs->queryFileStats(Path::FromString("/a"), stats);
    frames(10);
    EXPECT_EQ(list.joined(), "begin | end");
    EXPECT_EQ(stats.joined(), "begin | stats not_exists '' 0 | end");
    EXPECT_EQ(read(*fs, "/a"), "begin | not found | end");
}

TEST_F(AndroidFSTest, FolderReaderStaysInsideItsFolder) {
    disk.addFile("/secret", "s");
    disk.addFile("/pkg/a", "a");
    FolderPackageReader reader("/pkg");
    // The first three would lead to /secret, which exists, and the last two have an empty part.
    // The shared error code shows they are refused for their form, not because a file was missing.
    for (const char* path : {"../secret", "/secret", "a/../../secret", "", "a//b"}) {
        auto o = watch(reader.loadFile(path));
        frames(3);
        ASSERT_TRUE(o->settled);
        EXPECT_FALSE(o->success) << path;
        const auto* e = o->value.errorAs<KestrelError>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code(), "package_path_invalid");
    }
    // A plain name in the same folder loads, so the refusals above are not caused by a reader that
    // fails on everything.
    auto ok = watch(reader.loadFile("a"));
    frames(5);
    EXPECT_TRUE(ok->success);
}
