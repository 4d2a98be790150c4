/*
 * Checks how a document is autosaved to the local records and restored from them, what the
 * template search logs, and how the editor remembers its last path. Most tests share the fixture's
 * document, listener and in-memory records and files. listener.take() returns the events since the
 * last call, joined by " | ", and empties the list. The last test runs the same path over SQLite
 * and real files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/Base64.h"
#include "data/Zlib.h"
#include "match3/editor/fs/EditorNullFS.h"
#include "match3/editor/state/DocumentTestRig.h"
#include "match3/editor/state/EditorState.h"
#include "platform/posix/PosixLocalFiles.h"
#include "platform/sqlite/SqliteLocalRecords.h"
#include "support/TempFolder.h"

using editor_testing::DocumentTest;
using editor_testing::edit;
using kestrel::ByteArray;
using match3::Document;

namespace {

// Record entries hold JSON text, so a string needs its quotes. Nothing is escaped: this fits only
// text without quotes or backslashes, such as Base64.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

TEST_F(DocumentTest, AFirstStartWritesNothingUntilTheFirstEdit) {
    // There is no record yet, so the document falls back to the default level, without a path and
    // dirty.
    document.loadFromSharedObject(Document::LevelRecordName);
    EXPECT_EQ(listener.take(), "reload");
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(document.getWorkingPath(), "");
    document.syncSharedObject();
    // Being dirty is not enough for a write; the record is written only once there is an edit to
    // keep.
    EXPECT_EQ(records.writes, 0);
    edit(document);
    document.syncSharedObject();
    document.syncSharedObject();
    EXPECT_EQ(records.writes, 1) << "one write per sync, none while up to date";
    const auto& entries = records.records[std::string(Document::LevelRecordName) + "@/"];
    // The entries are checked by index, so their order counts as well as their number.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"workingPath", "\"\""}));
    EXPECT_EQ(entries[2], (std::pair<std::string, std::string>{"workingPathDirty", "true"}));
    EXPECT_EQ(entries[4].first, "workingData");

    // A new document restores the edit from the record.
    Document next(listener, Document::Settings{});
    next.loadFromSharedObject(Document::LevelRecordName);
    // The default limit is 35 and edit() adds 1, which gives 36.
    EXPECT_EQ(next.getWorkingLevel().info.limit, 36);
}

TEST_F(DocumentTest, DamagedRecordsGiveTheDefaultLevelAndALogLine) {
    testing_support::LogCapture capture;
    document.createDefaultLevel();
    const ByteArray good = compressedOf(document.getWorkingLevel());
    ByteArray cut = good;
    // Without its last 10 bytes the zlib stream ends too early, while its Base64 text is still
    // valid.
    cut.setLength(good.length() - 10);
    // A zlib stream that inflates past the level reader's cap.
    ByteArray huge;
    // 100 << 20 is 104857600 bytes before compression.
    huge.setLength(size_t{100} << 20);
    const ByteArray bomb = kestrel::Zlib::compress(huge, 9);
    huge.clear();
    struct Case {
        const char* name;
        std::string data;
        const char* error;
    } const cases[] = {
        {"bad Base64", quoted("@@@not base64"), "Error: "},
        {"cut zlib", quoted(kestrel::Base64::encode(cut)), "LevelDataError"},
        {"a 100 MB claim", quoted(kestrel::Base64::encode(bomb)), "data_too_large"},
        {"not JSON", "{", "Error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture.lines.clear();
        // The record claims a persistent path, so the check below shows that the fallback drops
        // that claim.
        records.records["bad@/"] = {{"workingPath", "\"/l/a.match3\""},
                                    {"workingPathPersistent", "true"},
                                    {"workingData", c.data}};
        // Marks the current level, so the 35 below can only come from a newly made default level.
        document.getWorkingLevel().info.limit = 1;
        document.loadFromSharedObject("bad");
        EXPECT_EQ(document.getWorkingLevel().info.limit, 35) << "the default level";
        EXPECT_TRUE(document.isDirty());
        EXPECT_FALSE(document.hasPersistentPath());
        const auto errors = capture.at("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].sender, "editor-document");
        EXPECT_EQ(errors[0].tmpl, "Can't read document from shared object: $(error)");
        EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
    }
}

TEST_F(DocumentTest, AFailedRecordWriteKeepsTheOldRecord) {
    // Only write() fails; the rest behaves like the in-memory records.
    struct FailingRecords : kestrel::testsupport::MemoryRecords {
        void write(std::string_view, std::string_view, const Entries&) override {
            throw kestrel::Error("disk full");
        }
    } failing;
    testing_support::LogCapture capture;
    document.loadFromSharedObject("rec");
    edit(document);
    // The failing records are installed for this one sync only. The fixture's own records come
    // back right after it and see no write from the failed attempt.
    auto* previous = kestrel::platform::LocalRecords::install(&failing);
    document.syncSharedObject();
    kestrel::platform::LocalRecords::install(previous);
    ASSERT_EQ(capture.at("error").size(), 1u);
    EXPECT_EQ(capture.at("error")[0].text, "Can't write the autosave record: Error: disk full");
    // Still out of date: the next sync writes.
    document.syncSharedObject();
    EXPECT_EQ(records.writes, 1);
}

TEST_F(DocumentTest, TemplateSearchLogLines) {
    struct Case {
        const char* name;
        std::optional<std::string> project;
        // Run inside the loop just before its case. Files stay for the cases that follow, so the
        // cases that add files use project folders of their own.
        std::function<void()> setUp;
        bool found;
        std::vector<std::string> lines;  // level, then the rendered text
    };
    const std::string order = "new.orbhavennew.user, new.orbhavennew, new.user, new";
    const Case cases[] = {
        {"no project", std::nullopt, [] {}, false, {"warning Project path not found"}},
        {"no folder",
         "/p",
         [] {},
         false,
         {"warning Templates directory not found: /p/data/levels/templates"}},
        {"no template",
         "/q",
         [&] { files.addFolder("/q/data/levels/templates"); },
         false,
         {"trace Looking for templates in /q/data/levels/templates, in this order: " + order,
          "warning No template found"}},
        {"unreadable, then no level",
         "/r",
         [&] {
             // The file that can't be read is logged and the search moves on to new.match3. That
             // one is read but holds no level, which ends the search with true and leaves the
             // document alone.
             files.addFile("/r/data/levels/templates/new.user.match3", "x");
             files.failReads("/r/data/levels/templates/new.user.match3", "broken disk");
             files.addFile("/r/data/levels/templates/new.match3", "{");
         },
         true,
         {"trace Looking for templates in /r/data/levels/templates, in this order: " + order,
          "error Can't read template file: /r/data/levels/templates/new.user.match3",
          "error Can't load template file: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        testing_support::LogCapture capture;
        Document d(listener, Document::Settings{c.project, "orbhavennew"});
        d.createDefaultLevel();
        // An unusual limit marks the level, so a replaced document would show.
        d.getWorkingLevel().info.limit = 3;
        EXPECT_EQ(d.tryLoadFromTemplate(fs), c.found);
        EXPECT_EQ(d.getWorkingLevel().info.limit, 3) << "the document stays as it was";
        std::vector<std::string> got;
        for (const auto& line : capture.lines)
            if (line.sender == "editor-document")
                got.push_back(line.level + " " + line.text);
        ASSERT_EQ(got.size(), c.lines.size());
        // Compares only the beginning of each line, because the last expected line leaves out the
        // reader's own error text.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].substr(0, c.lines[i].size()), c.lines[i]);
    }
}

TEST_F(DocumentTest, TheNullFileSystemEndsTheTemplateSearch) {
    match3::EditorNullFS null;
    testing_support::LogCapture capture;
    Document d(listener, Document::Settings{"/p", std::nullopt});
    // The file system's error does not reach the caller: the search turns it into one warning and
    // returns false.
    EXPECT_FALSE(d.tryLoadFromTemplate(null));
    ASSERT_EQ(capture.at("warning").size(), 1u);
    EXPECT_EQ(capture.at("warning")[0].text, "Can't look for templates: Error: not supported");
}

TEST(EditorState, TheLastPathOutlivesTheProcess) {
    kestrel::testsupport::MemoryRecords records;
    auto* previous = kestrel::platform::LocalRecords::install(&records);
    match3::EditorState state;
    EXPECT_EQ(state.lastPath(), std::nullopt);
    state.setLastPath("/home/dev/levels/a.match3");
    // A new object stands in for a new process: it can know the path only from the record.
    EXPECT_EQ(match3::EditorState().lastPath(), "/home/dev/levels/a.match3");
    EXPECT_EQ(
        records.records["gemvale/editor/state@/"],
        (kestrel::platform::LocalRecords::Entries{{"lastPath", "\"/home/dev/levels/a.match3\""}}));
    // Must come before the local records object is destroyed, or the installed pointer would
    // dangle.
    kestrel::platform::LocalRecords::install(previous);
}

// The document over SQLite records and a folder on disk: opened, edited and synced at the
// application's pre-exit; a new document restores the edits and finds the file touched
// meanwhile.
TEST_F(DocumentTest, EndToEndOverSqliteAndTheDisk) {
    // The nested blocks set the order of destruction: the first document ends before the second is
    // made, and the SQLite object ends before the folder is removed.
    const std::filesystem::path dir = kestrel::testsupport::MakeTempFolder("gemvale-editor-doc");
    {
        kestrel::platform::SqliteLocalRecords sqlite(dir / "storage");
        auto* previous = kestrel::platform::LocalRecords::install(&sqlite);
        kestrel::platform::PosixLocalFiles disk;
        match3::EditorDesktopFS desk(disk, nullptr);
        const std::string path = (dir / "levels" / "a.match3").string();
        {
            Document first(listener, Document::Settings{});
            first.loadFromSharedObject(Document::LevelRecordName);
            first.saveToPersistent(desk, path);
            EXPECT_FALSE(first.isDirty());
            // Two edits after the save take the limit from 35 to 37. They are in the record only,
            // not in the file.
            edit(first);
            edit(first);
            // What the context does at pre-exit.
            first.syncSharedObject();
        }
        // Another program touches the file.
        std::filesystem::last_write_time(
            path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
        // Drops the first document's events, so the transcript below belongs to the second one
        // alone.
        listener.take();
        Document second(listener, Document::Settings{});
        second.loadFromSharedObject(Document::LevelRecordName);
        EXPECT_EQ(second.getWorkingLevel().info.limit, 37);
        EXPECT_EQ(second.getWorkingPath(), path);
        EXPECT_TRUE(second.hasPersistentPath());
        EXPECT_TRUE(second.isDirty());
        // The record holds the file's time from the save, and the file is now an hour newer. The
        // answer arrives in process().
        second.checkWorkingPath(desk);
        kestrel::Async::Instance().process();
        // The restored document is dirty already, so there is no separate dirty event before the
        // change is reported.
        EXPECT_EQ(listener.take(), "reload | changed " + path + " was dirty");
        kestrel::platform::LocalRecords::install(previous);
    }
    std::filesystem::remove_all(dir);
}
