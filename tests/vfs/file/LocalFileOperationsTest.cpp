/*
 * Runs loads, saves and listings against an in-memory disk one frame at a time and compares what
 * their listeners were told. An operation does no disk work inside Run: it waits for one of ten
 * slots in the shared FileSystemResource, works over the following frames, reports its result and
 * then a completed line, and gives the slot back. The tests pin that timing, the handling of short
 * reads, the limited write window, failures that must keep the old file, cancelling, and the
 * promise forms.
 */
#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "vfs/file/FileOpsFixture.h"
#include "vfs/file/LoadFile.h"
#include "vfs/file/ReadDirectory.h"
#include "vfs/file/SaveFile.h"

using file_testing::FileOpsTest;
using file_testing::RecordingList;
using file_testing::RecordingLoad;
using file_testing::RecordingSave;
using file_testing::Transcript;
using kestrel::ByteArray;
using kestrel::LoadFile;
using kestrel::ReadDirectory;
using kestrel::SaveFile;

namespace {

ByteArray Bytes(size_t n, char fill = 'x') {
    return ByteArray::fromString(std::string(n, fill));
}

}  // namespace

// Trace: the first frame opens ten files, the second finishes them and opens the eleventh in a
// freed slot, and the third finishes that one.
TEST_F(FileOpsTest, ElevenReadsOpenTenAtOnceAndTheEleventhAfterTheFirstCompletes) {
    auto t = std::make_shared<Transcript>();
    for (int i = 0; i < 11; ++i) {
        disk.addFile("/d/f" + std::to_string(i), std::to_string(i));
        LoadFile::Run("/d/f" + std::to_string(i), std::make_shared<RecordingLoad>(t));
    }
    EXPECT_EQ(disk.openedTotal(), 0);  // nothing inside Run
    frame();
    EXPECT_EQ(disk.openCount(), 10);
    EXPECT_EQ(kestrel::FileSystemResource::Get()->slotsUsed(), 10);
    EXPECT_TRUE(t->lines.empty());
    frame();
    EXPECT_EQ(disk.openedTotal(), 11);
    // Eleven files were opened in total but never more than ten together, so a slot is freed
    // before the next file is opened.
    EXPECT_EQ(disk.maxOpenCount(), 10);
    frame();
    // Eleven reads at two lines each, data and completed. The last read to start also reports
    // last, at index 20.
    EXPECT_EQ(t->lines.size(), 22u);
    EXPECT_EQ(t->lines[20], "data '10'");
    EXPECT_EQ(kestrel::FileSystemResource::Get()->slotsUsed(), 0);
}

TEST_F(FileOpsTest, ReadOutcomes) {
    disk.addFile("/a.txt", "hello");
    disk.addFile("/empty", "");
    disk.addFile("/broken", "zz");
    disk.failReads("/broken", "device gone");
    // The disk hands out two bytes at a time, so the five of "hello" come in three pieces, yet the
    // listener gets them in one data call.
    disk.behaviour.readStep = 2;
    // A missing file fails when its size is asked for and carries the code exception; a fault
    // during reading carries io_error. Both end with completed error, and an empty file still gets
    // its data call.
    const std::pair<const char*, const char*> rows[] = {
        {"/a.txt", "data 'hello' | completed ok"},
        {"/empty", "data '' | completed ok"},
        {"/missing",
         "error exception cannot read the size of '/missing': No such file or directory | "
         "completed error"},
        {"/broken", "error io_error device gone | completed error"},
    };
    for (const auto& [path, expected] : rows) {
        auto t = std::make_shared<Transcript>();
        LoadFile::Run(path, std::make_shared<RecordingLoad>(t));
        frames(6);
        EXPECT_EQ(t->joined(), expected) << path;
    }
}

TEST_F(FileOpsTest, AShortCompletionGetsOneSecondLookAfterHalfASecond) {
    disk.addFile("/late", "0123456789");
    // Four of the ten bytes are held back, so the complete event comes after six, which is what
    // the warning text counts.
    disk.behaviour.holdBackAtComplete = 4;
    disk.behaviour.lateBytesAfterMs = 100;
    auto t = std::make_shared<Transcript>();
    LoadFile::Run("/late", std::make_shared<RecordingLoad>(t));
    frames(2);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "file");
    EXPECT_EQ(warnings[0].text,
              "File /late reported size 10, but reported COMPLETE event after 6 bytes\n"
              "Stream state is: 6 + 0");
    // The late bytes are due after 100 ms, but nothing polls for them: at 400 ms there is still no
    // report, and the next 100 ms bring the single second look.
    frame(400);
    EXPECT_TRUE(t->lines.empty());
    frame(100);
    EXPECT_EQ(t->joined(), "data '0123456789' | completed ok");
}

TEST_F(FileOpsTest, AStillShortReadFailsAfterTheSecondLook) {
    disk.addFile("/short", "0123456789");
    // No late delivery is set, so the three bytes do not turn up and the second look finds 7 of
    // 10.
    disk.behaviour.holdBackAtComplete = 3;
    auto t = std::make_shared<Transcript>();
    LoadFile::Run("/short", std::make_shared<RecordingLoad>(t));
    frames(2);
    // Carries the clock to the second look in one step.
    frame(500);
    frame();
    EXPECT_EQ(t->joined(),
              "error error Complete event sent, but data is 3 bytes short | completed error");
}

// A write keeps at most CHUNK_SIZE bytes waiting in the stream and tops it up as bytes go out.
TEST_F(FileOpsTest, TheWriteWindow) {
    disk.addFile("/save.bin", "old");
    // The stream passes on 10000 bytes per frame. The first write fills the window with 16192;
    // each drain leaves 6192 waiting, and 10000 more fill it again. After three writes 36192 bytes
    // are handed over, so the fourth is the remaining 3808.
    disk.behaviour.drainStep = 10000;
    auto t = std::make_shared<Transcript>();
    SaveFile::Run("/save.bin", Bytes(40000), std::make_shared<RecordingSave>(t));
    frame();
    EXPECT_EQ(disk.writeCalls(), (std::vector<size_t>{16192}));
    frames(2);
    EXPECT_EQ(disk.writeCalls(), (std::vector<size_t>{16192, 10000, 10000}));
    EXPECT_EQ(disk.text("/save.bin"), "old");  // the old file is whole while the new one is written
    frame();
    EXPECT_EQ(disk.writeCalls(), (std::vector<size_t>{16192, 10000, 10000, 3808}));
    EXPECT_TRUE(t->lines.empty());  // bytes are still pending
    // The last 10000 waiting bytes go out in this frame. Success is reported only now that the
    // stream is empty, not when the final piece was handed over.
    frame();
    EXPECT_EQ(t->joined(), "success | completed ok");
    EXPECT_EQ(disk.text("/save.bin"), std::string(40000, 'x'));
    EXPECT_EQ(disk.openCount(), 0);
}

// With nothing to drain, one frame is enough: there is no write call, but the old content is still
// replaced by an empty file.
TEST_F(FileOpsTest, WritingAnEmptyBufferSucceedsOnceTheStreamIsOpen) {
    disk.addFile("/e", "old");
    auto t = std::make_shared<Transcript>();
    SaveFile::Run("/e", ByteArray(), std::make_shared<RecordingSave>(t));
    frame();
    EXPECT_EQ(t->joined(), "success | completed ok");
    EXPECT_EQ(disk.text("/e"), "");
    EXPECT_TRUE(disk.writeCalls().empty());
}

TEST_F(FileOpsTest, AWriteWithoutAListenerStillWrites) {
    // A null listener is allowed. The write must run to its end and free its slot although nobody
    // is told.
    SaveFile::Run("/quiet", ByteArray::fromString("q"), nullptr);
    frames(3);
    EXPECT_EQ(disk.text("/quiet"), "q");
    EXPECT_EQ(kestrel::FileSystemResource::Get()->slotsUsed(), 0);
}

// A disk that fills up after the last bytes were handed over: the write fails, and the old
// file is kept whole.
TEST_F(FileOpsTest, ALateDiskFullFailsTheWriteAndKeepsTheOldFile) {
    disk.addFile("/save.bin", "old");
    disk.behaviour.drainStep = 8000;
    // The window takes 16192 bytes and then the last 3808, so all 20000 are handed over when only
    // 8000 have gone out. The limit of 19000 is hit two drains later, which is why success has to
    // wait for the stream to empty.
    disk.behaviour.capacity = 19000;
    auto t = std::make_shared<Transcript>();
    SaveFile::Run("/save.bin", Bytes(20000), std::make_shared<RecordingSave>(t));
    frames(8);
    EXPECT_EQ(t->joined(), "error io_error disk full: '/save.bin' | completed error");
    EXPECT_EQ(disk.text("/save.bin"), "old");
}

TEST_F(FileOpsTest, AFailedReplaceFailsTheWriteAndKeepsTheOldFile) {
    disk.addFile("/save.bin", "old");
    // All ten bytes are written here, and only the final step that puts the new file in place of
    // the old one fails. That step must also come before any success report.
    disk.behaviour.failCommit = true;
    auto t = std::make_shared<Transcript>();
    SaveFile::Run("/save.bin", Bytes(10), std::make_shared<RecordingSave>(t));
    frames(3);
    EXPECT_EQ(t->joined(), "error io_error cannot replace '/save.bin' | completed error");
    EXPECT_EQ(disk.text("/save.bin"), "old");
}

// The missing folders of the path are made; a file standing in for one fails the write.
TEST_F(FileOpsTest, AWriteMakesItsMissingFoldersAndAFileInTheirWayFailsIt) {
    auto made = std::make_shared<Transcript>();
    SaveFile::Run("/nowhere/deeper/f", Bytes(3), std::make_shared<RecordingSave>(made));
    frames(3);
    EXPECT_EQ(made->joined(), "success | completed ok");
    EXPECT_EQ(disk.text("/nowhere/deeper/f"), "xxx");

    disk.addFile("/blocked", "a file");
    auto blocked = std::make_shared<Transcript>();
    SaveFile::Run("/blocked/f", Bytes(3), std::make_shared<RecordingSave>(blocked));
    // One frame is enough, because the folder is checked when the operation starts, before any
    // byte is written.
    frame();
    EXPECT_EQ(blocked->joined(),
              "error exception cannot create the folder '/blocked': '/blocked' is a file | "
              "completed error");
    EXPECT_EQ(disk.text("/blocked"), "a file");
}

// Cancelling reports at once with each operation's own spelling, before or after the slot is
// granted, and later platform events stay silent.
TEST_F(FileOpsTest, CancelSpellings) {
    disk.addFile("/f", "abc");
    disk.addFolder("/dir");
    // With 0 the operations are cancelled while still waiting for a slot, with 1 after their files
    // have been opened.
    for (int afterFrames : {0, 1}) {
        auto read = std::make_shared<Transcript>();
        auto write = std::make_shared<Transcript>();
        auto list = std::make_shared<Transcript>();
        auto r = LoadFile::Run("/f", std::make_shared<RecordingLoad>(read));
        auto w = SaveFile::Run("/f", Bytes(5), std::make_shared<RecordingSave>(write));
        auto l = ReadDirectory::Run("/dir", std::make_shared<RecordingList>(list));
        // Taken after the three Run calls, which open nothing themselves, so the difference below
        // counts only this round: 0 or 3.
        const int opened = disk.openedTotal();
        frames(afterFrames);
        r->cancel();
        w->cancel();
        l->cancel();
        // No frame runs between the cancel calls and these checks, so the report has to come from
        // inside cancel().
        EXPECT_EQ(read->joined(), "error canceled null | completed canceled");
        // Saves say "cancelled" with two l's, loads and listings "canceled" with one. Code that
        // compares these texts must use the spelling of the operation it started.
        EXPECT_EQ(write->joined(), "error cancelled null | completed cancelled");
        EXPECT_EQ(list->joined(), "error canceled null | completed canceled");
        // A second cancel of a finished operation adds no lines.
        r->cancel();
        frames(4);
        EXPECT_EQ(read->lines.size(), 2u);
        EXPECT_EQ(write->lines.size(), 2u);
        EXPECT_EQ(list->lines.size(), 2u);
        EXPECT_EQ(disk.openedTotal() - opened, afterFrames == 0 ? 0 : 3);
        // The abandoned save leaves the file as it was, which the next round relies on as well.
        EXPECT_EQ(disk.text("/f"), "abc");
        EXPECT_EQ(kestrel::FileSystemResource::Get()->slotsUsed(), 0);
    }
}

TEST_F(FileOpsTest, ListingOutcomes) {
    disk.addFile("/d/a", "1");
    disk.addFolder("/d/sub");
    disk.addFolder("/empty");
    // Items carry the full path, not the bare name. An empty folder yields no items and completes
    // normally, while a missing one is an error.
    const std::pair<const char*, const char*> rows[] = {
        {"/d", "item /d/a | item /d/sub | completed ok"},
        {"/empty", "completed ok"},
        {"/none", "error exception cannot list '/none': No such directory | completed error"},
    };
    for (const auto& [folder, expected] : rows) {
        auto t = std::make_shared<Transcript>();
        ReadDirectory::Run(folder, std::make_shared<RecordingList>(t));
        frames(2);
        EXPECT_EQ(t->joined(), expected) << folder;
    }
}

TEST_F(FileOpsTest, PromiseForms) {
    disk.addFile("/a", "abc");
    disk.addFolder("/empty");
    // All five start together and share the same frames; they fit into the ten slots, so none
    // waits for another.
    auto loaded = watch(LoadFile::RunWithPromise("/a"));
    auto missing = watch(LoadFile::RunWithPromise("/nope"));
    auto saved = watch(SaveFile::RunPromise("/b", ByteArray::fromString("xyz")));
    auto listed = watch(ReadDirectory::RunWithPromise("/empty"));
    auto unlisted = watch(ReadDirectory::RunWithPromise("/nope"));
    frames(4);
    ASSERT_TRUE(loaded->success);
    EXPECT_EQ(loaded->value.asBytes()->toString(), "abc");
    ASSERT_TRUE(missing->settled);
    EXPECT_FALSE(missing->success);
    // A failed load rejects with a record that has a code field, whereas a failed listing, checked
    // at the end, rejects with a KestrelError. A caller handling both must look in different
    // places for the same code.
    ASSERT_TRUE(missing->value.isRecord());
    EXPECT_EQ(missing->value.asRecord()->find("code")->asString(), "exception");
    ASSERT_TRUE(saved->success);
    // A finished save resolves to true, since it has no data to return.
    EXPECT_TRUE(saved->value.asBool());
    EXPECT_EQ(disk.text("/b"), "xyz");
    ASSERT_TRUE(listed->success);
    // An empty folder resolves to an empty array, so callers can loop over the result without a
    // special case.
    EXPECT_TRUE(listed->value.asArray()->empty());
    ASSERT_TRUE(unlisted->settled);
    EXPECT_FALSE(unlisted->success);
    const auto* error = unlisted->value.errorAs<kestrel::KestrelError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), "exception");
}
