/*
 * Checks the life of an edited level in a document: loading, editing, undo, the check of the file
 * on disk, saving, script extraction and export. Levels go in as source text or compressed bytes
 * and are compared again as text. What the document tells the outside is read from listener.take()
 * as a transcript, and its path, hash, dirty and persistent flags are checked beside it. Stat
 * answers arrive only when Async processes its queue, so a check and its result are two steps.
 * Many numbers rest on the default limit of 35 and on edit() adding 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/Base64.h"
#include "match3/editor/fs/EditorNullFS.h"
#include "match3/editor/state/DocumentTestRig.h"
#include "match3/level/DeduplicateColorWeights.h"
#include "match3/level/LevelMode.h"
#include "match3/level/ScriptChunk.h"

using editor_testing::DocumentTest;
using editor_testing::edit;
using kestrel::ByteArray;
using match3::Document;
using match3::Level;

namespace {

// Binary mode keeps line ends as they are, since the results are compared byte for byte. A file
// that can't be opened gives an empty string.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string goldenDefault() {
    return slurp(std::filesystem::path(GEMVALE_TEST_DATA) / "editor-document" / "default.match3");
}

}  // namespace

TEST_F(DocumentTest, TheDefaultLevelIsTheGoldenText) {
    document.createDefaultLevel();
    EXPECT_EQ(sourceOf(document.getWorkingLevel()), goldenDefault());
    EXPECT_EQ(listener.take(), "reload");
    // The level itself is the first snapshot, so a new document has one state and nothing to undo.
    EXPECT_EQ(document.history().savedStates(), 1);
    EXPECT_TRUE(document.autocommit());
}

// The seven ways of getting a level, and the flags each leaves.
TEST_F(DocumentTest, FlagsAfterEachWayOfGettingALevel) {
    document.createDefaultLevel();
    // A copy with its own limit gives a valid level to write in both forms without touching the
    // fixture's document.
    Level source;
    source.copyFrom(document.getWorkingLevel());
    source.info.limit = 7;
    const std::string text = sourceOf(source);
    const ByteArray compressed = compressedOf(source);
    files.addFolder("/p/data/levels/templates");
    files.addFile("/p/data/levels/templates/new.match3", text);

    struct Case {
        const char* way;
        std::function<void(Document&)> get;
        const char* path;
        bool persistent;
        bool dirty;
    };
    // A compressed file keeps its path but comes in dirty and not persistent. The source form,
    // which is what a save writes, comes in clean and persistent.
    const Case cases[] = {
        {"default level", [](Document& d) { d.createDefaultLevel(); }, "", false, false},
        {"template", [&](Document& d) { EXPECT_TRUE(d.tryLoadFromTemplate(fs)); }, "", false,
         false},
        {"source-form file",
         [&](Document& d) { d.loadFromData("/l/a.match3", bytesOf(text), "5"); }, "/l/a.match3",
         true, false},
        {"compressed-form file",
         [&](Document& d) { d.loadFromData("/l/b.match3", compressed, "5"); }, "/l/b.match3", false,
         true},
        {"record with a level",
         [&](Document& d) {
             records.records["rec@/"] = {
                 {"workingPath", "\"/l/c.match3\""},
                 {"workingHash", "\"9\""},
                 {"workingPathDirty", "true"},
                 {"workingPathPersistent", "true"},
                 {"workingData", "\"" + kestrel::Base64::encode(compressed) + "\""}};
             d.loadFromSharedObject("rec");
         },
         "/l/c.match3", true, true},
        {"record without a level",
         [&](Document& d) {
             // The record says persistent, yet the result must not be, since it has no level to go
             // with the path.
             records.records["bare@/"] = {{"workingPath", "\"/l/d.match3\""},
                                          {"workingPathPersistent", "true"}};
             d.loadFromSharedObject("bare");
         },
         // The path stays; the default level is never saved over the designer's file.
         "/l/d.match3", false, true},
        {"save under a new path",
         [&](Document& d) {
             d.createDefaultLevel();
             d.saveToPersistent(fs, "/l/e.match3");
         },
         "/l/e.match3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // A new document for each case, so no flag is left over from the one before.
        Document d(listener, Document::Settings{"/p", std::nullopt});
        c.get(d);
        EXPECT_EQ(d.getWorkingPath(), c.path);
        EXPECT_EQ(d.hasPersistentPath(), c.persistent);
        EXPECT_EQ(d.isDirty(), c.dirty);
        EXPECT_TRUE(d.autocommit());
    }
}

TEST_F(DocumentTest, UndoKeeps128Snapshots) {
    document.createDefaultLevel();
    for (int i = 0; i < 200; ++i)
        edit(document);
    // 35 + 200 edits = 235; the history limits the snapshots, not the edits.
    EXPECT_EQ(document.getWorkingLevel().info.limit, 235);
    EXPECT_EQ(document.history().buffersMade(), 128);
    int undos = 0;
    while (document.undo())
        ++undos;
    // 128 snapshots include the current one, which leaves 127 steps back, to 235 - 127 = 108. The
    // redo then gives 109.
    EXPECT_EQ(undos, 127);
    EXPECT_EQ(document.getWorkingLevel().info.limit, 235 - 127);
    EXPECT_TRUE(document.redo());
    EXPECT_EQ(document.getWorkingLevel().info.limit, 235 - 126);
    // A new edit drops the redo states.
    edit(document);
    EXPECT_FALSE(document.redo());
}

TEST_F(DocumentTest, UndoToTheSavedStateStaysDirty) {
    document.loadFromData("/l/a.match3", bytesOf(goldenDefault()), "1");
    EXPECT_FALSE(document.isDirty());
    listener.take();
    edit(document);
    EXPECT_EQ(listener.take(), "dirty");
    EXPECT_TRUE(document.undo());
    // Undo brings the old level back but not the clean flag: the document is not compared with the
    // file.
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(listener.take(), "reload previous");
    // A refused undo also sends no event, as the empty transcript shows.
    EXPECT_FALSE(document.undo()) << "no earlier snapshot";
    EXPECT_EQ(listener.take(), "");
}

TEST_F(DocumentTest, EditsWithoutAutocommitBecomeOneSnapshot) {
    document.createDefaultLevel();
    // While autocommit is off, edits change the level but add nothing to the history.
    document.setAutocommit(false);
    edit(document);
    edit(document);
    edit(document);
    EXPECT_EQ(document.history().savedStates(), 1);
    // Turning it on again commits the three edits as one snapshot, so a single undo goes from 38
    // back to 35.
    document.setAutocommit(true);
    EXPECT_EQ(document.history().savedStates(), 2);
    document.setAutocommit(false);
    document.setAutocommit(true);
    EXPECT_EQ(document.history().savedStates(), 2) << "no edit, no snapshot";
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(document.getWorkingLevel().info.limit, 35);
}

TEST_F(DocumentTest, TheUserTemplateIsTakenFirst) {
    Document d(listener, Document::Settings{"/p", std::nullopt});
    // The fixture's document only supplies a complete level to copy; d is the document under test.
    document.createDefaultLevel();
    Level userLevel;
    userLevel.copyFrom(document.getWorkingLevel());
    userLevel.info.limit = 11;
    Level plain;
    plain.copyFrom(document.getWorkingLevel());
    plain.info.limit = 22;
    // The limits 11 and 22 tell which template was read.
    files.addFile("/p/data/levels/templates/new.user.match3", sourceOf(userLevel));
    files.addFile("/p/data/levels/templates/new.match3", sourceOf(plain));
    EXPECT_TRUE(d.tryLoadFromTemplate(fs));
    EXPECT_EQ(d.getWorkingLevel().info.limit, 11);
    // The template's path is not taken over, so the template does not become the document's file.
    EXPECT_EQ(d.getWorkingPath(), "");
    EXPECT_FALSE(d.isDirty());
}

TEST_F(DocumentTest, OpenedFilesAndTheirFlags) {
    document.createDefaultLevel();
    const ByteArray compressed = compressedOf(document.getWorkingLevel());
    document.loadFromData("/l/b.match3", compressed, "3");
    EXPECT_TRUE(document.isDirty());
    EXPECT_FALSE(document.hasPersistentPath());
    // A path of nothing but white space counts as no path: the level is clean, but there is no
    // file to save to.
    document.loadFromData(" \t\r\n", bytesOf(goldenDefault()), "");
    EXPECT_FALSE(document.isDirty());
    EXPECT_FALSE(document.hasPersistentPath());

    // A cut file leaves the level, path and flags as they were, and the error reaches the
    // caller.
    document.loadFromData("/l/a.match3", bytesOf(goldenDefault()), "4");
    // Set without edit(), as a mark that shows whether a failed load touched the level.
    document.getWorkingLevel().info.limit = 99;
    const std::string cut = goldenDefault().substr(0, 900);
    // The new data has to be read completely before the old level is replaced; otherwise a cut
    // file would leave half a level behind.
    EXPECT_ANY_THROW(document.loadFromData("/l/cut.match3", bytesOf(cut), "5"));
    ByteArray cutCompressed = compressed;
    // The compressed form is cut too, as it takes another way through the reader.
    cutCompressed.setLength(compressed.length() / 2);
    EXPECT_ANY_THROW(document.loadFromData("/l/cut.match3", cutCompressed, "5"));
    EXPECT_EQ(document.getWorkingLevel().info.limit, 99);
    EXPECT_EQ(document.getWorkingPath(), "/l/a.match3");
    EXPECT_EQ(document.getWorkingHash(), "4");
    EXPECT_TRUE(document.hasPersistentPath());
}

TEST_F(DocumentTest, ALateSaveCompletionChangesNothing) {
    // Stats answer on a later turn: a check bound before a new load dies with its state.
    files.addFile("/l/a.match3", goldenDefault(), 4000);
    // The hash 1 differs from the file's time of 4000 ms, which is 4 in whole seconds. A check
    // that outlived the next load would therefore report a change.
    document.loadFromData("/l/a.match3", bytesOf(goldenDefault()), "1");
    listener.take();
    document.checkWorkingPath(fs);
    document.loadFromData("/l/b.match3", bytesOf(goldenDefault()), "2");
    kestrel::Async::Instance().process();
    // Only the second load is heard; the answer to the first document state's check is dropped.
    EXPECT_EQ(listener.take(), "reload");
    EXPECT_FALSE(document.isDirty());

    // A completion wrapped before a reset does nothing once called.
    int calls = 0;
    // The wrapped function can be called repeatedly, but it reaches the inner one only while the
    // state it was bound to is current. Here the first call counts and the second does not.
    const auto late = document.bindOperation<int>([&](int) { ++calls; });
    late(1);
    document.createDefaultLevel();
    late(2);
    EXPECT_EQ(calls, 1);
}

// A file system whose writes complete when the test says.
struct DeferredWrites : match3::EditorNullFS {
    bool writeFileContentsSync(const std::string&, const ByteArray&,
                               const WriteCallback& callback) override {
        // Keeps the callback without calling it and reports that the write was accepted, so the
        // test decides when it completes.
        pending.push_back(callback);
        return true;
    }
    std::vector<WriteCallback> pending;
};

TEST_F(DocumentTest, ASaveCompletionAfterAnotherLoadChangesNothing) {
    DeferredWrites deferred;
    document.loadFromData("/l/a.match3", bytesOf(goldenDefault()), "1");
    edit(document);
    document.saveWorkingFile(deferred);
    document.loadFromData("/l/b.match3", bytesOf(goldenDefault()), "2");
    // Makes the second file dirty, so a late completion that cleared the flag would show.
    edit(document);
    listener.take();
    // The next lines index into pending, so a missing callback has to stop the test here.
    ASSERT_EQ(deferred.pending.size(), 1u);
    match3::EditorFileWrite response;
    // A completed save stores this timestamp as the document's hash, which becomes "77" further
    // down.
    response.timestamp = 77;
    deferred.pending[0]("ok", response);
    EXPECT_EQ(listener.take(), "");
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(document.getWorkingHash(), "2");
    // The same completion in time takes the file's time and clears the flag.
    document.saveWorkingFile(deferred);
    deferred.pending[1]("ok", response);
    EXPECT_EQ(listener.take(), "clean");
    EXPECT_EQ(document.getWorkingHash(), "77");
}

TEST_F(DocumentTest, TheWorkingFileCheck) {
    // 4000 ms is 4 in whole seconds, the unit of the stored hash, so only the case with the hash 4
    // and an existing file is unchanged.
    files.addFile("/l/a.match3", goldenDefault(), 4000);
    struct Case {
        const char* name;
        const char* path;
        const char* hash;
        const char* transcript;
        bool dirty;
    } const cases[] = {
        {"same time", "/l/a.match3", "4", "", false},
        {"another time", "/l/a.match3", "3", "dirty | changed /l/a.match3 was clean", true},
        {"no stored time", "/l/a.match3", "", "dirty | changed /l/a.match3 was clean", true},
        {"missing file", "/l/gone.match3", "4", "missing /l/gone.match3 | dirty", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One document serves all cases; loading resets its path, hash and flags.
        document.loadFromData(c.path, bytesOf(goldenDefault()), c.hash);
        listener.take();
        document.checkWorkingPath(fs);
        EXPECT_EQ(listener.take(), "") << "the answer comes later";
        kestrel::Async::Instance().process();
        EXPECT_EQ(listener.take(), c.transcript);
        EXPECT_EQ(document.isDirty(), c.dirty);
        // Once a change was found the check is not repeated.
        document.checkWorkingPath(fs);
        kestrel::Async::Instance().process();
        // For the unchanged file nothing is asserted about the second check; leftover events are
        // dropped by the take() of the next round.
        if (c.dirty) {
            EXPECT_EQ(listener.take(), "");
        }
    }
}

TEST_F(DocumentTest, SavingWritesTheSourceForm) {
    document.loadFromData("/l/a.match3", bytesOf(goldenDefault()), "1");
    edit(document);
    listener.take();
    document.saveWorkingFile(fs);
    EXPECT_EQ(listener.take(), "clean");
    EXPECT_EQ(files.text("/l/a.match3"), sourceOf(document.getWorkingLevel()));
    // After a save the hash is the new file's time in whole seconds, so a later check finds no
    // change.
    EXPECT_EQ(document.getWorkingHash(),
              std::to_string(files.info("/l/a.match3").modifiedMs / 1000));

    // A level the reader would refuse is a failed save: nothing is written.
    testing_support::LogCapture capture;
    const std::string before = files.text("/l/a.match3");
    // A level without a mode can be edited but not written, which makes both the snapshot and the
    // save fail.
    document.getWorkingLevel().info.mode = nullptr;
    edit(document);
    listener.take();
    document.saveWorkingFile(fs);
    EXPECT_EQ(listener.take(), "save failed /l/a.match3");
    // Logged by the edit's commit (the history keeps its last snapshot) and by the save.
    ASSERT_EQ(capture.at("error").size(), 2u);
    for (const auto& line : capture.at("error")) {
        EXPECT_EQ(line.tmpl, "Can't save working document: $(error)");
        EXPECT_NE(line.text.find("unset_game_mode"), std::string::npos);
    }
    EXPECT_TRUE(document.isDirty());
    // The level is turned into text before the file is touched, so the last good save survives.
    EXPECT_EQ(files.text("/l/a.match3"), before);
}

TEST_F(DocumentTest, EmbeddedScriptsAreExtractedBesideTheLevel) {
    document.createDefaultLevel();
    Level& level = document.getWorkingLevel();
    // A local script goes beside the level and a global one under global/. The leading "@" is
    // dropped and a missing .lua is added, so "@lib/g" becomes global/lib/g.lua.
    auto* local = match3::ScriptChunk::Make(match3::ScriptChunk::TYPE_LOCAL, "@main.lua");
    local->copySource("return 1");
    auto* global = match3::ScriptChunk::Make(match3::ScriptChunk::TYPE_GLOBAL, "@lib/g");
    global->copySource("return 2");
    level.script.addChunk(local);
    level.script.addChunk(global);
    // The first chunk's file exists with the same bytes: it counts as written.
    files.addFile("/l/main.lua", "return 1");
    document.saveToPersistent(fs, "/l/new.match3");
    EXPECT_EQ(files.text("/l/main.lua"), "return 1");
    EXPECT_EQ(files.text("/l/global/lib/g.lua"), "return 2");
    // Once the scripts are files, the level holds no chunks any more.
    EXPECT_TRUE(level.script.chunks().empty());
    EXPECT_TRUE(files.has("/l/new.match3"));
    EXPECT_TRUE(document.hasPersistentPath());
}

TEST_F(DocumentTest, AnExtractionThatWouldOverwriteStopsTheSave) {
    testing_support::LogCapture capture;
    document.createDefaultLevel();
    Level& level = document.getWorkingLevel();
    const auto add = [&](int32_t type, const char* name, const char* text) {
        auto* chunk = match3::ScriptChunk::Make(type, name);
        chunk->copySource(text);
        level.script.addChunk(chunk);
    };
    add(match3::ScriptChunk::TYPE_LOCAL, "main.lua", "mine");
    add(match3::ScriptChunk::TYPE_LOCAL, "other.lua", "other");
    // The second script meets a file with other content. The first one's place is free, so
    // main.lua would appear if files were written before every target had been checked.
    files.addFile("/l/other.lua", "somebody else's");
    listener.take();
    document.saveToPersistent(fs, "/l/new.match3");
    EXPECT_EQ(listener.take(), "save failed /l/new.match3");
    EXPECT_EQ(level.script.chunks().size(), 2u) << "nothing removed";
    EXPECT_FALSE(files.has("/l/main.lua")) << "nothing written";
    EXPECT_FALSE(files.has("/l/new.match3"));
    // A failed save under a new path must not take that path over.
    EXPECT_EQ(document.getWorkingPath(), "");
    EXPECT_FALSE(document.hasPersistentPath());
    ASSERT_FALSE(capture.at("warning").empty());
    EXPECT_EQ(capture.at("warning").back().text,
              "script extraction attempted to override /l/other.lua");

    // A script that cannot be written stops the save the same way.
    level.script.clearChunks();
    add(match3::ScriptChunk::TYPE_LOCAL, "sub/x.lua", "x");
    // The script needs the folder /l/sub, but a file has that name, so this failure comes from the
    // write itself.
    files.addFile("/l/sub", "a file where the folder would go");
    capture.lines.clear();
    document.saveToPersistent(fs, "/l/new.match3");
    EXPECT_EQ(listener.take(), "save failed /l/new.match3");
    ASSERT_EQ(capture.at("error").size(), 1u);
    EXPECT_EQ(capture.at("error")[0].text, "can't save lua file /l/sub/x.lua");

    // An absolute path, a step out of the folder, a backslash, an empty path part and an empty
    // name. Each one is refused and stops the save; none is turned into a usable name.
    for (const char* bad : {"/abs.lua", "../up.lua", "a\\b.lua", "a//b.lua", ""}) {
        level.script.clearChunks();
        add(match3::ScriptChunk::TYPE_GLOBAL, bad, "x");
        document.saveToPersistent(fs, "/l/new.match3");
        EXPECT_EQ(listener.take(), "save failed /l/new.match3") << bad;
    }
}

TEST_F(DocumentTest, ExportsCompileTheGatheredScripts) {
    // The "use local" lines in Lua comments name the scripts that main needs.
    files.addFile("/l/main.lua", "-- use local util\n-- use local pre\nreturn 1");
    files.addFile("/l/util.lua", "return 2");
    // The length 6 is given because the data ends in a zero byte, which a plain C string would
    // lose.
    files.addFile("/l/pre.lua", std::string("\x1bLua\x53\x00", 6));
    document.createDefaultLevel();
    // Named without .lua; the script is found as main.lua beside the saved level.
    document.getWorkingLevel().script.main = "main";
    document.saveToPersistent(fs, "/l/a.match3");
    match3::EditorScriptCompiler compiler(fs, std::nullopt);
    const ByteArray& first = document.exportData(compiler);
    // The text is copied now, because the next export overwrites the buffer that first refers to.
    const std::string firstText = first.toString();
    Level compiled;
    compiled.copyFrom(document.getWorkingLevel());
    // Parsing moves the read position, so it works on a copy and leaves the exported buffer as it
    // is.
    ByteArray copy = first;
    match3::LevelGenericParser().parseData(compiled, copy);
    ASSERT_EQ(compiled.script.chunks().size(), 2u);
    // The used script first, then the one that uses it; names without an "@".
    EXPECT_EQ(*compiled.script.chunks()[0]->name, "util.lua");
    EXPECT_EQ(*compiled.script.chunks()[1]->name, "main.lua");
    EXPECT_EQ(compiled.script.chunks()[1]->content.toString(),
              "-- use local util\n-- use local pre\nreturn 1");
    // The list has main, util and pre, whereas the exported level has two chunks.
    ASSERT_EQ(document.script.files().size(), 3u)
        << "the precompiled file is listed, never a chunk";
    EXPECT_EQ(document.script.files()[2]->name, "pre.lua");
    EXPECT_TRUE(document.getWorkingLevel().script.chunks().empty())
        << "the working level is not touched";

    const ByteArray& second = document.exportData(compiler);
    EXPECT_EQ(&first, &second) << "one buffer, overwritten";
    EXPECT_EQ(second.toString(), firstText);
}

TEST_F(DocumentTest, EveryFixtureLevelSavesAsTheWriterWritesIt) {
    // Counts the levels that pass every step. The check at the end keeps the test from passing on
    // an empty folder or on skipped files alone.
    int levels = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(GEMVALE_TEST_DATA) / "levels")) {
        if (entry.path().extension() != ".match3")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = slurp(entry.path());
        Level expected;
        ByteArray input = bytesOf(bytes);
        try {
            match3::LevelGenericParser().parseData(expected, input);
        } catch (const std::exception&) {
            // The failed parse has moved the position, so the document gets the bytes from the
            // start again. What the parser refuses, the document must refuse too.
            input.setPosition(0);
            EXPECT_ANY_THROW(document.loadFromData("/l/x.match3", input, "1"));
            continue;
        }
        // The saved text has to match the level with its colour weights deduplicated, so the
        // expected one gets the same treatment.
        match3::DeduplicateColorWeights::Apply(expected);
        // Saving under a path extracts the embedded scripts beside the level.
        const size_t chunks = expected.script.chunks().size();
        bool unnamed = false;
        for (const auto* chunk : expected.script.chunks())
            unnamed = unnamed || !chunk->name || chunk->name->empty();
        expected.script.clearChunks();
        // A folder for each fixture keeps equal script names apart; a clash with other content
        // would stop the save.
        const std::string folder = "/l/" + entry.path().stem().string();
        const std::string path = folder + "/x.match3";
        std::string text;
        try {
            text = sourceOf(expected);
        } catch (const std::exception&) {
            // A level that can be read but not written has no expected text, so it is skipped and
            // not counted.
            continue;
        }
        input.setPosition(0);
        document.loadFromData(path, input, "1");
        listener.take();
        document.saveToPersistent(fs, path);
        // A chunk without a name has no file to go to: the save fails with nothing lost.
        if (unnamed) {
            EXPECT_EQ(listener.take(), "save failed " + path);
            EXPECT_EQ(document.getWorkingLevel().script.chunks().size(), chunks);
            continue;
        }
        EXPECT_EQ(files.text(path), text);
        EXPECT_TRUE(document.getWorkingLevel().script.chunks().empty());
        // The level is one file in the folder, so more than one means that scripts were written,
        // and that must happen exactly when there were chunks.
        EXPECT_EQ(files.list(folder).size() > 1, chunks > 0) << "the scripts beside the level";
        // The chunks are gone by now, so this second save has nothing to extract.
        document.saveWorkingFile(fs);
        EXPECT_EQ(files.text(path), text) << "saved again, the same bytes";
        match3::EditorScriptCompiler compiler(fs, std::nullopt);
        Level compiled;
        // Compiling and exporting have to agree: the exported bytes, turned back into source text,
        // equal the compiled level.
        document.compileLevel(compiler, compiled);
        const std::string compiledText = sourceOf(compiled);
        EXPECT_EQ(compressedSourceOf(document.exportData(compiler)), compiledText);
        ++levels;
    }
    EXPECT_GE(levels, 40);
}
