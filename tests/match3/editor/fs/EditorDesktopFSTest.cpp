/*
 * Checks the editor's desktop file system over a memory disk, then its counterpart without files,
 * then the desktop one on a real disk, and last which of the two a platform gets. Answers come by
 * different routes: stats wait for Async's process() and dialogs for frame(), while the Sync reads
 * and writes call back before they return. Failures come back as a code, a false result or an
 * exception, depending on the operation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/editor/fs/EditorFileSystems.h"
#include "match3/editor/fs/EditorNullFS.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/headless/ScriptedFileDialog.h"
#include "platform/posix/PosixLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "support/TempFolder.h"

using kestrel::ByteArray;
using match3::EditorDesktopFS;
using match3::EditorFileRead;
using match3::EditorFileStats;
using match3::EditorFileWrite;
using match3::EditorNullFS;

// Not in an unnamed namespace: the unity build includes this file, and the test classes
// derive from the fixture.
class EditorDesktopFSTest : public promise_testing::PromiseTest {
protected:
    // The file's time is in milliseconds, 1234567, so that the stats test can see it cut to 1234
    // seconds.
    EditorDesktopFSTest()
        : fs(files, &dialog,
             [this](const std::vector<std::string>& argv) { started.push_back(argv); }) {
        files.addFolder("/project/levels", 5000);
        files.addFile("/project/levels/a.match3", "{}", 1234567);
    }

    // The call count separates an answer that has not come yet from one that came without a
    // timestamp.
    struct Stats {
        int calls = 0;
        std::string code;
        std::optional<int64_t> timestamp;
    };
    // The callback holds its own share of the result, which therefore stays valid when the answer
    // arrives after this method has returned, or never. Taking the interface lets the null form
    // use it too.
    std::shared_ptr<Stats> stats(match3::IEditorFileSystem& on, const std::string& path) {
        auto out = std::make_shared<Stats>();
        on.queryFileStats(path, [out](const std::string& code, const EditorFileStats* data) {
            ++out->calls;
            out->code = code;
            if (data)
                out->timestamp = data->timestamp;
        });
        return out;
    }

    kestrel::platform::MemoryLocalFiles files;
    kestrel::platform::ScriptedFileDialog dialog;
    std::vector<std::vector<std::string>> started;
    EditorDesktopFS fs;
};

// A folder is answered with "not_found" just like a missing file or an empty path, so stats report
// on files only.
TEST_F(EditorDesktopFSTest, StatsAnswerOnTheNextTurnFromPooledRecords) {
    struct Case {
        const char* path;
        const char* code;
        std::optional<int64_t> timestamp;
    } const cases[] = {
        {"/project/levels/a.match3", "ok", 1234},  // whole seconds, fraction dropped
        {"/project/levels", "not_found", std::nullopt},
        {"/project/levels/none.match3", "not_found", std::nullopt},
        {"", "not_found", std::nullopt},
    };
    std::vector<std::shared_ptr<Stats>> answers;
    for (const Case& c : cases)
        answers.push_back(stats(fs, c.path));
    for (const auto& a : answers)
        EXPECT_EQ(a->calls, 0) << "never inside the call";
    // Delivers the queued answers; until this runs, each call count must still be 0.
    kestrel::Async::Instance().process();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(answers[i]->calls, 1);
        EXPECT_EQ(answers[i]->code, cases[i].code);
        EXPECT_EQ(answers[i]->timestamp, cases[i].timestamp);
    }
    // The four records are reused by later queries.
    for (const Case& c : cases)
        stats(fs, c.path);
    kestrel::Async::Instance().process();
    // Four queries waited at the same time in each round, so four records are enough. If the first
    // round's records were not reused, the count would be 8.
    EXPECT_EQ(fs.statsRecordCount(), 4u);
}

TEST_F(EditorDesktopFSTest, AQueuedAnswerDiesWithTheFileSystem) {
    std::shared_ptr<Stats> answer;
    {
        // Works without a dialog too. The block destroys this file system while its answer is
        // still queued, and processing the queue afterwards must not call back.
        EditorDesktopFS other(files, nullptr);
        answer = stats(other, "/project/levels/a.match3");
    }
    kestrel::Async::Instance().process();
    EXPECT_EQ(answer->calls, 0);
}

// The start place is found by walking up the path until something exists: for
// "/project/gone/x/y.match3" both "x" and "gone" are missing, which leaves "/project". A relative
// path with no existing ancestor leaves folder and file empty.
TEST_F(EditorDesktopFSTest, DialogsStartAtTheNearestExistingPlace) {
    // An existing file is handled differently by the two dialogs: opening passes the file itself
    // with an empty folder, while saving passes only its folder.
    struct Case {
        const char* name;
        bool save;
        const char* defaultPath;
        const char* folder;
        const char* file;
    } const cases[] = {
        {"open at an existing file", false, "/project/levels/a.match3", "",
         "/project/levels/a.match3"},
        {"open at a folder", false, "/project/levels", "/project/levels", ""},
        {"open below a missing folder", false, "/project/gone/x/y.match3", "/project", ""},
        {"open without an existing ancestor", false, "gone/y.match3", "", ""},
        {"open at a refused path", false, "", "", ""},
        {"save at an existing file", true, "/project/levels/a.match3", "/project/levels", ""},
        {"save below a missing folder", true, "/project/gone/y.match3", "/project", ""},
        {"save without an existing ancestor", true, "gone/y.match3", "", ""},
    };
    for (const Case& c : cases) {
        // A scripted nullopt stands for a cancelled dialog. The callback must then not run at all,
        // so reaching it fails the test.
        dialog.answer(std::nullopt);
        if (c.save)
            fs.browseForSaveLevel(c.defaultPath, [](const auto&) { FAIL() << "cancelled"; });
        else
            fs.browseForOpenLevel(c.defaultPath, [](const auto&) { FAIL() << "cancelled"; });
    }
    frame();
    // An ASSERT, because the loop below indexes the requests by case and relies on there being one
    // for each, in the same order.
    ASSERT_EQ(dialog.requests().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto& r = dialog.requests()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.folder, c.folder);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.save, c.save);
        EXPECT_EQ(r.title, c.save ? "Save Level" : "Open Level");
        // Only the open dialog filters by file type; the save dialog has an empty description and
        // pattern.
        EXPECT_EQ(r.filterDescription, c.save ? "" : "Gemvale level");
        EXPECT_EQ(r.pattern, c.save ? "" : "*.match3");
    }
}

TEST_F(EditorDesktopFSTest, AChosenPathReachesTheCallbackAndAFailedDialogNothing) {
    std::vector<std::string> chosen;
    // Scripted results are used up in order: the save dialog gets the path and the open dialog
    // gets the failure.
    dialog.answer("/project/levels/b.match3");
    dialog.fail("zenity ended with status 5");
    // The callbacks dereference the path without a check, which holds because neither a cancelled
    // nor a failed dialog reaches them.
    fs.browseForSaveLevel("/project/levels/a.match3", [&](const auto& p) { chosen.push_back(*p); });
    fs.browseForOpenLevel("/project", [&](const auto& p) { chosen.push_back(*p); });
    frame();
    EXPECT_EQ(chosen, std::vector<std::string>{"/project/levels/b.match3"});
    EXPECT_TRUE(fs.hasSystemBrowseDialog());
    // A dialog that cannot be shown is logged, and nothing is called.
    log.lines.clear();
    fs.browseForOpenLevel("/project", [&](const auto& p) { chosen.push_back(*p); });
    frame();
    EXPECT_EQ(chosen.size(), 1u);
    std::vector<std::string> lines;
    for (const auto& line : log.at("warning"))
        if (line.sender == "editor")
            lines.push_back(line.text);
    EXPECT_EQ(lines, std::vector<std::string>{"The file dialog Open Level failed: the file dialog "
                                              "'Open Level' has no scripted answer"});
}

TEST_F(EditorDesktopFSTest, ReadsShareOneBufferAndReportFailures) {
    files.addFile("/project/levels/b.match3", "second", 7000);
    std::vector<const ByteArray*> buffers;
    std::vector<std::string> texts;
    // Keeps both the buffer's address and a copy of its text. The copy is needed because the next
    // read reuses the buffer.
    const auto keep = [&](const std::string&, const std::string& code, const EditorFileRead& r) {
        EXPECT_EQ(code, "ok");
        buffers.push_back(r.content);
        texts.push_back(r.content->toString());
    };
    EXPECT_TRUE(fs.readFileContentsSync("/project/levels/a.match3", keep));
    EXPECT_TRUE(fs.readFileContentsSync("/project/levels/b.match3", keep));
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(texts, (std::vector<std::string>{"{}", "second"}));
    // The same address for both reads: content must be copied inside the callback if it is to
    // outlast the next read.
    EXPECT_EQ(buffers[0], buffers[1]);
    EXPECT_EQ(buffers[0]->toString(), "second") << "the first read's bytes are overwritten";

    std::string seen;
    // A failed read still calls back, with the path, the code "error", a message and null content,
    // and it also returns false.
    EXPECT_FALSE(fs.readFileContentsSync(
        "/project/levels/none.match3",
        [&](const std::string& path, const std::string& code, const EditorFileRead& r) {
            seen = path + " " + code + " " + r.error;
            EXPECT_EQ(r.content, nullptr);
        }));
    EXPECT_EQ(seen,
              "/project/levels/none.match3 error cannot open '/project/levels/none.match3': "
              "No such file or directory");
}

TEST_F(EditorDesktopFSTest, WritesReplaceWholeFilesAndCreateTheirFolder) {
    std::string code;
    int64_t timestamp = -1;
    const auto note = [&](const std::string& c, const EditorFileWrite& w) {
        code = c;
        timestamp = w.timestamp;
    };
    // The folder "/project/global/new" does not exist yet; writing the file has to create it.
    EXPECT_TRUE(
        fs.writeFileContentsSync("/project/global/new/a.lua", ByteArray::fromString("x"), note));
    EXPECT_EQ(code, "ok");
    EXPECT_EQ(files.text("/project/global/new/a.lua"), "x");
    EXPECT_TRUE(fs.isDirectory("/project/global/new"));
    // The reported time is in whole seconds, while the disk keeps milliseconds, hence the division
    // by 1000.
    EXPECT_EQ(timestamp, files.info("/project/global/new/a.lua").modifiedMs / 1000);

    // Makes the last step of a write fail, the one that puts the new content in place. The old
    // content has to survive that.
    files.behaviour.failCommit = true;
    std::string error;
    EXPECT_FALSE(fs.writeFileContentsSync("/project/levels/a.match3", ByteArray::fromString("new"),
                                          [&](const std::string& c, const EditorFileWrite& w) {
                                              code = c;
                                              error = w.error;
                                          }));
    EXPECT_EQ(code, "error");
    EXPECT_EQ(error, "cannot replace '/project/levels/a.match3'");
    EXPECT_EQ(files.text("/project/levels/a.match3"), "{}") << "the old file stays";
    // Switched off again so that the createFile() below can replace the file.
    files.behaviour.failCommit = false;

    fs.createFile("/project/levels/a.match3");
    EXPECT_TRUE(files.has("/project/levels/a.match3"));
    EXPECT_EQ(files.text("/project/levels/a.match3"), "") << "an existing file is emptied";
    EXPECT_TRUE(fs.isExists("/project/levels/a.match3"));
    EXPECT_FALSE(fs.isDirectory("/project/levels/a.match3"));
    EXPECT_FALSE(fs.isExists(""));
    EXPECT_TRUE(fs.createDirectory("/project/made/deep"));
    // A folder cannot be made beneath a regular file, and this is reported by a false result
    // rather than an exception.
    EXPECT_FALSE(fs.createDirectory("/project/levels/a.match3/x"));
}

TEST_F(EditorDesktopFSTest, PathOperations) {
    // The root is its own parent and an empty path stays empty, so code that climbs upwards must
    // stop when the path no longer changes.
    EXPECT_EQ(fs.getParentDirectory("/"), "/");
    EXPECT_EQ(fs.getParentDirectory(""), "");
    EXPECT_EQ(fs.getParentDirectory("/project/levels/a.match3"), "/project/levels");
    EXPECT_EQ(fs.resolvePath("/project/levels", "../data/x.lua"), "/project/data/x.lua");
    EXPECT_EQ(fs.getRelativePath("/project/other/x.lua", "/project/levels"), "../other/x.lua");
    // No relative path can be formed between an absolute path and a relative base, and the answer
    // is nullopt, not an error.
    EXPECT_EQ(fs.getRelativePath("/x", "rel"), std::nullopt);
    // An empty base folder throws, and so does copying contents, even on the desktop.
    EXPECT_THROW(fs.resolvePath("", "x"), kestrel::Error);
    EXPECT_THROW(fs.copyContents("/a/x", "/b/y"), kestrel::Error);

    fs.editExternally("/project/levels/main.lua");
    // The name begins with a dash, which the started program could take for an option. The "./"
    // put before it makes it a path.
    fs.editExternally("-rf");
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                           {"xdg-open", "/project/levels/main.lua"}, {"xdg-open", "./-rf"}}));
}

TEST_F(EditorDesktopFSTest, TheNullFormHasNoFiles) {
    EditorNullFS null;
    const auto answer = stats(null, "/project/levels/a.match3");
    // Unlike the desktop form, the null form answers before the query returns, so no queue has to
    // be processed.
    EXPECT_EQ(answer->calls, 1) << "inside the call";
    EXPECT_EQ(answer->code, "not_found");
    // An empty answer adds 1 and a real path adds 100, so a total of 2 means that both dialogs
    // answered and neither gave a path.
    int calls = 0;
    null.browseForOpenLevel("/",
                            [&](const std::optional<std::string>& p) { calls += !p ? 1 : 100; });
    null.browseForSaveLevel("/",
                            [&](const std::optional<std::string>& p) { calls += !p ? 1 : 100; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(null.hasSystemBrowseDialog());
    // The sum must stay at 2: a refused read or write returns false and, unlike on the desktop,
    // does not call back with an error.
    EXPECT_FALSE(null.readFileContentsSync(
        "/project/levels/a.match3", [&](const auto&, const auto&, const auto&) { ++calls; }));
    EXPECT_FALSE(null.writeFileContentsSync("/x", ByteArray::fromString("x"),
                                            [&](const auto&, const auto&) { ++calls; }));
    EXPECT_EQ(calls, 2) << "reads and writes call nothing";
    EXPECT_FALSE(null.isDirectory("/"));
    EXPECT_FALSE(null.isExists("/"));
    EXPECT_FALSE(null.createDirectory("/x"));
    // These operations have no result that could mean "no files", so each of them throws instead.
    const std::function<void()> ops[] = {
        [&] { null.copyContents("/a", "/b"); }, [&] { null.getParentDirectory("/a"); },
        [&] { null.resolvePath("/a", "b"); },   [&] { null.getRelativePath("/a", "/"); },
        [&] { null.createFile("/a"); },         [&] { null.editExternally("/a"); },
    };
    for (const auto& op : ops) {
        try {
            op();
            // Reached only when the operation did not throw. ADD_FAILURE does not end the test, so
            // the remaining operations are still tried.
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "not supported");
        }
    }
}

TEST(EditorDesktopFSOnDisk, WholeReadsAndWritesOfTheRealDisk) {
    const std::filesystem::path dir = kestrel::testsupport::MakeTempFolder("gemvale-editor-fs");
    kestrel::platform::PosixLocalFiles disk;
    EditorDesktopFS fs(disk, nullptr);
    const std::string path = (dir / "global" / "a.lua").string();
    // The first write also creates the "global" folder, and the second replaces a file that
    // already exists. Both pass a null callback, so only the returned flag tells how they went.
    EXPECT_TRUE(fs.writeFileContentsSync(path, ByteArray::fromString("first"), nullptr));
    EXPECT_TRUE(fs.writeFileContentsSync(path, ByteArray::fromString("second"), nullptr));
    std::string text;
    EXPECT_TRUE(fs.readFileContentsSync(
        path,
        [&](const auto&, const auto&, const EditorFileRead& r) { text = r.content->toString(); }));
    EXPECT_EQ(text, "second");
    // Only the file itself: every new file was put in place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "global"), {}), 1);
    // Reading a folder and writing below a regular file both have to fail on the real disk, again
    // without a callback.
    EXPECT_FALSE(fs.readFileContentsSync(dir.string(), nullptr));
    EXPECT_FALSE(fs.writeFileContentsSync((dir / "global" / "a.lua" / "x").string(),
                                          ByteArray::fromString("x"), nullptr));
    std::filesystem::remove_all(dir);
}

TEST(EditorFileSystems, ABrowserPageHasTheNullForm) {
    // The two descriptions differ only in their first field, so that field alone decides which
    // file system is made.
    const kestrel::platform::SystemInfo page{"PlugIn", "Linux 6.1", "1.0", 96};
    const kestrel::platform::SystemInfo desktop{"Desktop", "Linux 6.1", "1.0", 96};
    kestrel::platform::ScriptedFileDialog dialog;
    // Both calls get the same dialog, so it is not a missing dialog that gives the page the null
    // form.
    const auto inPage = match3::EditorFileSystems::Make(kestrel::Platform::Detect(page), &dialog);
    const auto onDesktop =
        match3::EditorFileSystems::Make(kestrel::Platform::Detect(desktop), &dialog);
    EXPECT_NE(dynamic_cast<EditorNullFS*>(inPage.get()), nullptr);
    EXPECT_NE(dynamic_cast<EditorDesktopFS*>(onDesktop.get()), nullptr);
    EXPECT_TRUE(onDesktop->hasSystemBrowseDialog());
}
