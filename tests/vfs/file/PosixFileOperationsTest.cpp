/*
 * Checks saving, loading, listing, folder making and file removal against the real disk through
 * the POSIX implementation of the local files interface. The fixture installs that implementation
 * for the length of one test and gives it an empty folder of its own. The operations answer over
 * frames, so a test starts them, runs frames and then compares the recorded transcript or the
 * watched promise with what is on the disk. The last two tests call the interface directly and
 * need no frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/posix/PosixLocalFiles.h"
#include "vfs/file/FileOpsFixture.h"
#include "vfs/file/LoadFile.h"
#include "vfs/file/ReadDirectory.h"
#include "vfs/file/SaveFile.h"

namespace fs = std::filesystem;
using file_testing::RecordingList;
using file_testing::RecordingLoad;
using file_testing::RecordingSave;
using file_testing::Transcript;
using kestrel::ByteArray;

namespace {

// The operations over the real disk, in a fresh temporary folder.
class PosixFileOpsTest : public promise_testing::PromiseTest {
protected:
    // The implementation found here is kept so that the destructor can put it back, since the
    // installed one is global to the process.
    PosixFileOpsTest() {
        kestrel::FileSystemResource::ResetForTesting();
        previous_ = kestrel::platform::LocalFiles::install(&posix_);
        // The folder name joins the run's random seed and the test's name, so tests of one run do
        // not share a folder.
        dir =
            fs::temp_directory_path() /
            ("gemvale-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name; its files would spoil
        // the tests that count or list entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Puts the previous implementation back while posix_ still exists, because members are
    // destroyed only after this body has run. A pointer to a dead object would otherwise stay
    // installed.
    ~PosixFileOpsTest() override {
        kestrel::platform::LocalFiles::install(previous_);
        kestrel::FileSystemResource::ResetForTesting();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty string, not an error.
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;

private:
    kestrel::platform::PosixLocalFiles posix_;
    kestrel::platform::ILocalFiles* previous_ = nullptr;
};

}  // namespace

TEST_F(PosixFileOpsTest, AReplacedFileIsWholeAndNoPartLeftBeside) {
    { std::ofstream(path("f.bin")) << "old contents"; }
    // Owner-only rights differ from what a newly created file usually gets, so the later check
    // shows that the replacement took over the rights of the old file.
    fs::permissions(path("f.bin"), fs::perms::owner_read | fs::perms::owner_write);
    // One odd byte in a long run of equal ones makes the final comparison notice blocks written in
    // the wrong order, not just a wrong length.
    std::string big(200000, 'q');
    big[12345] = 'Z';
    auto t = std::make_shared<Transcript>();
    kestrel::SaveFile::Run(path("f.bin"), ByteArray::fromString(big),
                           std::make_shared<RecordingSave>(t));
    // Before each frame in which nothing has been reported yet, the target must still hold the old
    // text in full. The bound of 40 ends the loop if no report ever comes.
    for (int i = 0; i < 40 && t->lines.empty(); ++i) {
        EXPECT_EQ(contents(path("f.bin")), "old contents");
        frame();
    }
    EXPECT_EQ(t->joined(), "success | completed ok");
    EXPECT_EQ(contents(path("f.bin")), big);
    EXPECT_EQ(fs::status(path("f.bin")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Only f.bin may remain; a temporary file left beside it would make the count 2.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);

    auto loaded = watch(kestrel::LoadFile::RunWithPromise(path("f.bin")));
    frames(10);
    ASSERT_TRUE(loaded->success);
    EXPECT_EQ(loaded->value.asBytes()->toString(), big);
}

TEST_F(PosixFileOpsTest, MissingFilesAndFolders) {
    auto read = std::make_shared<Transcript>();
    auto list = std::make_shared<Transcript>();
    auto write = std::make_shared<Transcript>();
    kestrel::LoadFile::Run(path("none"), std::make_shared<RecordingLoad>(read));
    kestrel::ReadDirectory::Run(path("none"), std::make_shared<RecordingList>(list));
    auto made = std::make_shared<Transcript>();
    { std::ofstream(path("plain")) << "x"; }
    // "plain" is a regular file, so the folder needed for "plain/f" cannot be made. The save to
    // "new/deeper/f" below lacks two folders but has nothing in the way, so it succeeds.
    kestrel::SaveFile::Run(path("plain/f"), ByteArray::fromString("x"),
                           std::make_shared<RecordingSave>(write));
    kestrel::SaveFile::Run(path("new/deeper/f"), ByteArray::fromString("y"),
                           std::make_shared<RecordingSave>(made));
    frames(3);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The rest of
    // the message is left open.
    EXPECT_EQ(read->lines.front().rfind("error exception cannot read the size of", 0), 0u)
        << read->joined();
    EXPECT_EQ(list->lines.front().rfind("error exception cannot list", 0), 0u) << list->joined();
    EXPECT_EQ(write->lines.front().rfind("error exception cannot create the folder", 0), 0u)
        << write->joined();
    EXPECT_EQ(read->lines.back(), "completed error");
    EXPECT_EQ(made->joined(), "success | completed ok") << "missing folders are made";
    EXPECT_EQ(contents(path("new/deeper/f")), "y");
}

TEST_F(PosixFileOpsTest, ListingNamesEveryEntry) {
    { std::ofstream(path("a")) << "1"; }
    fs::create_directories(dir / "sub");
    auto listed = watch(kestrel::ReadDirectory::RunWithPromise(dir.string()));
    frames(3);
    ASSERT_TRUE(listed->success);
    std::vector<std::string> names;
    // The listing gives path texts, which are cut to their last part here. They are sorted because
    // a disk promises no order of entries.
    for (const auto& v : *listed->value.asArray())
        names.push_back(kestrel::platform::LocalFiles::NameOf(v.asString()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "sub"}));
}

TEST_F(PosixFileOpsTest, FoldersAreMadeWithTheirParentsAndAFileInTheWayRaises) {
    kestrel::platform::ILocalFiles& files = kestrel::platform::LocalFiles::current();
    files.createFolders(path("a/b/c"));
    // Asking again for folders that already exist must pass quietly.
    files.createFolders(path("a/b/c"));
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    { std::ofstream(path("a/f")) << "x"; }
    // In "a/f" the file stands where the last folder should be, in "a/f/g" where a parent should
    // be; both must raise.
    for (const char* blocked : {"a/f", "a/f/g"}) {
        SCOPED_TRACE(blocked);
        EXPECT_THROW(files.createFolders(path(blocked)), kestrel::platform::FileError);
    }
}

// The same on the real disk and the in-memory one: a file goes, a missing one is fine, a
// folder is refused and stays.
TEST_F(PosixFileOpsTest, RemovingAFileLeavesFoldersAndMissingFilesAlone) {
    kestrel::platform::MemoryLocalFiles memory;
    memory.addFile("/d/f", std::string("x"));
    { std::ofstream(path("f")) << "x"; }
    fs::create_directories(path("d"));
    // Each row pairs an implementation with a file and the folder to be refused, so one loop holds
    // both disks to the same rules.
    const struct {
        kestrel::platform::ILocalFiles* files;
        std::string file;
        std::string folder;
    } disks[] = {{&kestrel::platform::LocalFiles::current(), path("f"), path("d")},
                 {&memory, "/d/f", "/d"}};
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.file);
        disk.files->removeFile(disk.file);
        EXPECT_FALSE(disk.files->info(disk.file).exists);
        // The file is already gone by now, so this second call covers the missing file, which must
        // not raise.
        disk.files->removeFile(disk.file);
        EXPECT_THROW(disk.files->removeFile(disk.folder), kestrel::platform::FileError);
        EXPECT_TRUE(disk.files->info(disk.folder).directory);
    }
}
