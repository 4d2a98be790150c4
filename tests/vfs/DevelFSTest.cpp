/*
 * Checks a virtual file system rooted at a real folder, here /proj/content on an in-memory disk.
 * Results go to a VfsRecorder, whose joined() text is compared whole, so the order of callbacks is
 * checked along with their content. Listings, stats and path errors finish inside the call, while
 * a read that has to touch the disk only begins there and needs frames to finish. The last test
 * reaches the same kind of file system through a mount table.
 */
#include <gtest/gtest.h>

#include <memory>

#include "vfs/VFSChunked.h"
#include "vfs/devel/VFSDevelFS.h"
#include "vfs/file/FileOpsFixture.h"
#include "vfs/support/VfsRecorder.h"

using kestrel::Path;
using kestrel::VFSDevelFS;
using vfs_testing::VfsRecorder;

namespace {

class DevelFSTest : public file_testing::FileOpsTest {
protected:
    DevelFSTest() {
        // The time is kept in thousandths of the unit that listings and stats report: 5000999
        // comes back as 5000, cut off and not rounded up.
        disk.addFile("/proj/content/levels/a.json", "{}", 5000999);
        disk.addFile("/proj/content/levels/b.json", "[]");
        disk.addFolder("/proj/content/levels/sub", 3000);
        disk.addFolder("/proj/content/empty");
        // Lies beside the content folder, so a read that climbs out of the root would find a real
        // file here.
        disk.addFile("/proj/secret", "s");
    }
    static Path P(const char* text) { return Path::FromString(text); }
    // Members are built before the constructor body runs, so this object exists before the disk
    // has any folder.
    VFSDevelFS fs{"/proj/content"};
};

}  // namespace

TEST_F(DevelFSTest, ReadsBeginInsideTheCallAndFinishLater) {
    VfsRecorder r;
    fs.readFile(P("/levels/a.json"), r);
    EXPECT_EQ(r.joined(), "begin");
    frames(3);
    EXPECT_EQ(r.joined(), "begin | ready '{}' | end");
}

TEST_F(DevelFSTest, FailedReads) {
    VfsRecorder missing, relative, outside;
    fs.readFile(P("/levels/none.json"), missing);
    fs.readFile(P("levels/a.json"), relative);
    // singleStep does not split its text, so "../../secret" becomes one part with slashes in it.
    // Parsing the whole path with FromString would already throw for escaping the root, and the
    // check inside readFile would not be reached.
    fs.readFile(P("/levels").singleStep("../../secret"), outside);
    EXPECT_EQ(relative.joined(),
              "begin | error relative_path_in_fs: Virtual file system query with relative path "
              "./levels/a.json | end");
    EXPECT_EQ(outside.joined(),
              "begin | error path_invalid_part: Path /levels/../../secret has a part that names "
              "no single entry | end");
    frames(3);
    EXPECT_EQ(missing.joined(),
              "begin | error exception: cannot read the size of '/proj/content/levels/none.json': "
              "No such file or directory | end");
}

TEST_F(DevelFSTest, ListingsShareOneRecordAndStopWhenCanceled) {
    VfsRecorder all, canceled, notFound, file;
    fs.readDirectory(P("/levels"), all);
    EXPECT_EQ(all.joined(),
              "begin | cursor file a.json | cursor file b.json | cursor directory sub | end");
    ASSERT_EQ(all.cursorRecords.size(), 3u);
    // The listener gets the same record for each entry, refilled in between. One that wants to
    // keep an entry must copy it, as the recorder does for kept, where the first name is still
    // a.json after the listing is over.
    EXPECT_EQ(all.cursorRecords[0], all.cursorRecords[2]);
    EXPECT_EQ(all.kept[0].name, "a.json");
    EXPECT_EQ(all.kept[0].modificationTime, 5000);
    EXPECT_EQ(all.kept[2].modificationTime, 3);
    // Cancelling at the first entry suppresses the rest, but the closing end call still comes.
    canceled.cancelAtCursor = 1;
    fs.readDirectory(P("/levels"), canceled);
    EXPECT_EQ(canceled.joined(), "begin | cursor file a.json | end");
    fs.readDirectory(P("/nothing"), notFound);
    EXPECT_EQ(notFound.joined(), "begin | not found | end");
    // Listing a file gives the same answer as listing a missing folder.
    fs.readDirectory(P("/levels/a.json"), file);
    EXPECT_EQ(file.joined(), "begin | not found | end");
    VfsRecorder empty;
    fs.readDirectory(P("/empty"), empty);
    EXPECT_EQ(empty.joined(), "begin | end");
}

TEST_F(DevelFSTest, Stats) {
    // The root is reported under the name of its real folder, and a missing entry is an ordinary
    // result with an empty name and time 0, not an error.
    const std::pair<const char*, const char*> rows[] = {
        {"/levels/a.json", "begin | stats file 'a.json' 5000 | end"},
        {"/levels", "begin | stats directory 'levels' 5000 | end"},
        {"/", "begin | stats directory 'content' 5000 | end"},
        {"/levels/none", "begin | stats not_exists '' 0 | end"},
        {"levels",
         "begin | error relative_path_in_fs: Virtual file system query with relative path "
         "./levels | end"},
    };
    for (const auto& [path, expected] : rows) {
        VfsRecorder r;
        fs.queryFileStats(P(path), r);
        EXPECT_EQ(r.joined(), expected) << path;
    }
}

TEST_F(DevelFSTest, AddressesThroughAMountNameTheFileThatIsRead) {
    auto base = std::make_shared<vfs_testing::NotingVfs>("default");
    kestrel::VFSChunked mounts(base);
    // The mount strips /levels and this file system adds its own folder, so its root must be the
    // levels folder itself or the part would be lost.
    mounts.add(P("/levels"), std::make_shared<VFSDevelFS>("/proj/content/levels"));
    EXPECT_EQ(mounts.resolveURI(P("/levels/a.json")), "file:///proj/content/levels/a.json");
    EXPECT_EQ(mounts.resolveNativePath(P("/levels/a.json")), "/proj/content/levels/a.json");
    VfsRecorder r;
    mounts.readFile(P("/levels/a.json"), r);
    frames(3);
    EXPECT_EQ(r.joined(), "begin | ready '{}' | end");
    // There is no listener to take the error here, so a relative path makes the call throw.
    EXPECT_THROW(fs.resolveURI(P("a")), kestrel::KestrelError);
}
