// The level editor's store (tests/data/editor-store, written by tests/tools/editor_store.py)
// headless, in developer builds (where the editor's module is registered): keys on the stage
// reach the editor's screen, whose Ctrl+S saves the edited level, and a tap on the palette
// selects that tool; every palette icon's picture is in the store.
#include <gtest/gtest.h>

#if defined(GEMVALE_DEVELOPER)

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowResizer.h"
#include "match3/app/GemvaleContext.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/ScriptChunk.h"
#include "match3/service/app/OpenURL.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "platform/StorageFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MemoryClipboard.h"
#include "platform/headless/ScriptedFileDialog.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/StoreLaunch.h"
#include "support/TempFolder.h"

namespace match3 {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

kestrel::platform::KeyEvent StageKey(char code, bool down, bool ctrl, bool shift) {
    kestrel::platform::KeyEvent key;
    key.keyCode = code;
    key.down = down;
    key.ctrlKey = ctrl;
    key.shiftKey = shift;
    return key;
}

// The files and folders under a folder, by their paths relative to it, but for those under
// its "storage" folder (the application's records).
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        if (*relative.begin() != "storage")
            out.insert(relative.string());
    }
    return out;
}

// The headless host's clock as the platform's, where every read costs a millisecond while
// `working` is set: the play test's slices then end as they do in a window, and its games
// spread over frames.
class WorkingClock final : public kestrel::platform::IClock {
public:
    explicit WorkingClock(kestrel::platform::HeadlessHost& host)
        : host_(host), previous_(kestrel::platform::Platform::install({this})) {}
    ~WorkingClock() override { kestrel::platform::Platform::install(previous_); }
    WorkingClock(const WorkingClock&) = delete;
    WorkingClock& operator=(const WorkingClock&) = delete;
    int64_t nowMs() override {
        ++reads;
        if (working)
            host_.advance(1);
        return host_.clock().nowMs();
    }
    bool working = false;
    int64_t reads = 0;

private:
    kestrel::platform::HeadlessHost& host_;
    kestrel::platform::Services previous_;
};

// The editor store on a headless host at 960 x 640, started by `start`; `play` runs frames of
// 33 ms (at most `frames`) and hands the level to the launch once the start script is done,
// until `line` returns true for a log line (each new line seen once, in order; an error line
// fails the test). Returns whether it did.
class StoreRun {
public:
    void start() {
        launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
    }
    bool play(const fs::path& level, int frames,
              const std::function<bool(const testing_support::CapturedLine&)>& line) {
        for (int frame = 0; frame < frames; ++frame) {
            host.tick(33);
            for (; read_ < log.lines.size(); ++read_) {
                const testing_support::CapturedLine& seen = log.lines[read_];
                EXPECT_NE(seen.level, "error") << seen.sender << ": " << seen.text;
                if (seen.text == "Startup script done!" && !invoked_) {
                    invoked_ = true;
                    launcher->invoke({level.string()});
                }
                if (line(seen)) {
                    ++read_;
                    return true;
                }
            }
        }
        return false;
    }
    // A tap and the frame that takes it.
    void tap(double x, double y) {
        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, x, y);
        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, x, y);
        host.tick(33);
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;

private:
    size_t read_ = 0;
    bool invoked_ = false;
};

bool StartsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

struct EditHelpRecorder : kestrel::platform::IAddressOpener {
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

class EditorStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStorage = kestrel::platform::StorageFolder::set(folder / "storage");
        fs::copy_file(GEMVALE_TEST_DATA "/levels/play-plain.match3", path);
    }
    void TearDown() override {
        GemvaleContext::DeveloperFileDialog() = nullptr;
        kestrel::shelltest::ResetProcessWide();
        kestrel::platform::StorageFolder::set(previousStorage);
        fs::remove_all(folder);
    }

    // A folder of the process's own: the cases run side by side.
    const fs::path folder = kestrel::testsupport::MakeTempFolder("gemvale-editor-store");
    const fs::path path = folder / "edited.match3";
    fs::path previousStorage;
};

// The demo's first step changes the limit to 25 moves and leaves the level unsaved; a key then
// saves it only when it is S going down with Ctrl and without Shift. The scene takes the stage's
// keys with its next frame.
TEST_F(EditorStoreTest, CtrlSGoingDownSavesTheEditedLevel) {
    const std::string original = FileText(path);
    ASSERT_EQ(original.find("\"limit\":25"), std::string::npos);
    {
        StoreRun run;
        run.start();
        kestrel::platform::HeadlessHost& host = run.host;
        ASSERT_TRUE(run.play(path, 3000, [](const testing_support::CapturedLine& line) {
            return StartsWith(line.text, "\"editor: step 1 limit 25 ");
        }));
        const struct {
            kestrel::platform::KeyEvent key;
            const char* what;
        } unsaved[] = {
            {StageKey('S', true, false, false), "S"},
            {StageKey('S', false, true, false), "Ctrl+S going up"},
            {StageKey('S', true, false, true), "Shift+S"},
            {StageKey('D', true, true, false), "Ctrl+D"},
        };
        for (const auto& c : unsaved) {
            host.stage().key(c.key);
            host.tick(33);
            EXPECT_EQ(FileText(path), original) << c.what;
        }
        host.stage().key(StageKey('S', true, true, false));
        host.tick(33);
        EXPECT_NE(FileText(path).find("\"limit\":25"), std::string::npos);
    }
}

// The whole demo runs with the palette built (its 323 icons made): no symbol is missing, no
// warning or error is logged, and a tap on the palette's first slot (the chip eraser, top left
// of the right-hand column) selects that tool.
TEST_F(EditorStoreTest, ThePaletteHoldsEveryIconAndATapSelectsItsTool) {
    StoreRun run;
    run.start();
    bool tapped = false, picked = false;
    EXPECT_TRUE(run.play(path, 3000, [&](const testing_support::CapturedLine& line) {
        if (line.level == "warning" && line.sender != "session" && line.sender != "field-object")
            ADD_FAILURE() << line.sender << ": " << line.text;
        picked = picked || line.text == "\"editor: palette chip_erazer\"";
        if (StartsWith(line.text, "\"editor: step 1 ") && !tapped) {
            tapped = true;
            run.host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, 743, 110);
            run.host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, 743, 110);
        }
        return line.text == "\"editor: done\"";
    }));
    EXPECT_TRUE(picked);
}

// The bar's QA button plays the level's 100 games (headless they all end within the frame of
// the tap, before Escape could stop them), and the result panel's Copy puts the table on the
// clipboard: 100 rows of 14 tab-separated numbers, ranked 1 to 100, each seed once, without a
// line end after the last.
TEST_F(EditorStoreTest, TheQAButtonsTableGoesToTheClipboardWithCopy) {
    kestrel::platform::MemoryClipboard clipboard;
    kestrel::WindowResizer::Installed installed(nullptr, &clipboard);
    StoreRun run;
    run.start();
    bool started = false;
    ASSERT_TRUE(run.play(path, 3000, [&](const testing_support::CapturedLine& line) {
        if (StartsWith(line.text, "\"editor: step 1 ") && !started) {
            started = true;
            run.tap(716, 30);  // QA, the bar's eighth of ten buttons
        }
        if (line.text == "\"editor: qa done\"") {
            run.host.tick(33);  // the result panel laid out
            run.tap(358, 362);  // Copy, the left button of the centred result panel
        }
        return line.text == "\"editor: qa copied\"";
    }));
    const std::optional<std::string> text = clipboard.getText();
    ASSERT_TRUE(text.has_value());
    ASSERT_NE(text->back(), '\n');
    std::istringstream table(*text);
    std::set<std::string> seeds;
    int rank = 0;
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 14u) << line;
        EXPECT_EQ(fields[0], std::to_string(++rank));
        seeds.insert(fields[9]);
    }
    EXPECT_EQ(rank, 100);
    EXPECT_EQ(seeds.size(), 100u);
    EXPECT_EQ(*seeds.begin(), "1");
}

// A compressed level whose script chunks are named to escape the level's folder ("../x") and
// to reach an absolute path ("/tmp/y"), saved under a new name through the save dialog
// (Ctrl+Shift+S; the dialog scripted): the save is refused with a warning naming the first
// chunk and the "Save Failed" prompt, and no file is written: not the chosen level file, not
// a script beside it, above it or at the absolute path (the storage folder's records aside).
TEST_F(EditorStoreTest, ScriptChunksNamedOutsideTheLevelsFolderStopTheSaveWithNothingWritten) {
    const fs::path levels = folder / "levels";
    fs::create_directories(levels);
    const fs::path escaping = levels / "escaping.match3";
    {
        const std::string text = FileText(path);
        match3::Level level;
        match3::LevelGenericParser().parseData(
            level, kestrel::ByteArray(std::vector<uint8_t>(text.begin(), text.end())));
        for (const char* name : {"../x", "/tmp/y"}) {
            match3::ScriptChunk* chunk =
                match3::ScriptChunk::Make(match3::ScriptChunk::TYPE_LOCAL, name);
            chunk->copySource("return 1");
            level.script.addChunk(chunk);
        }
        kestrel::ByteArray bytes;
        match3::LevelWriter().saveBinary(level, bytes);
        std::ofstream(escaping, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.length()));
    }
    const fs::path chosen = levels / "saved.match3";
    const std::vector<fs::path> outside = {folder / "x", folder / "x.lua", levels / ".." / "x.lua",
                                           "/tmp/y", "/tmp/y.lua"};
    for (const fs::path& p : outside)
        ASSERT_FALSE(fs::exists(p)) << p << " is there before the save";
    const std::set<std::string> before = FilesUnder(folder);
    const std::string bytesBefore = FileText(escaping);

    kestrel::platform::ScriptedFileDialog dialog;
    dialog.answer(chosen.string());
    GemvaleContext::DeveloperFileDialog() = &dialog;
    std::vector<testing_support::CapturedLine> warnings;
    bool prompted = false;
    {
        StoreRun run;
        run.start();
        bool pressed = false;
        prompted = run.play(escaping, 3000, [&](const testing_support::CapturedLine& line) {
            if (line.level == "warning")
                warnings.push_back(line);
            if (StartsWith(line.text, "\"editor: step 1 ") && !pressed) {
                pressed = true;
                run.host.stage().key(StageKey('S', true, true, true));
            }
            return line.text ==
                   "\"editor: prompt Save Failed: Can't save file '" + chosen.string() + "'\"";
        });
        // The frames after it write nothing either.
        for (int frame = 0; frame < 10; ++frame)
            run.host.tick(33);
        run.launcher.reset();
    }
    EXPECT_TRUE(prompted);
    ASSERT_EQ(dialog.requests().size(), 1u);
    EXPECT_EQ(dialog.requests()[0].title, "Save Level");
    std::vector<std::string> documentWarnings;
    for (const testing_support::CapturedLine& line : warnings)
        if (line.sender == "editor-document")
            documentWarnings.push_back(line.text);
    EXPECT_EQ(documentWarnings,
              std::vector<std::string>{"script extraction refused the chunk name ../x"});
    EXPECT_EQ(FilesUnder(folder), before);
    EXPECT_EQ(FileText(escaping), bytesBefore);
    EXPECT_FALSE(fs::exists(chosen));
    for (const fs::path& p : outside)
        if (fs::exists(p)) {
            ADD_FAILURE() << p << " was written";
            fs::remove(p);  // not left for the next run to find
        }
}

// Escape while the QA test runs stops it after the game in progress: the result panel comes
// with the games played so far (more than one, fewer than 100, seeds 1 on), and the frames
// after it are quiet (no slice of a game is stepped) until the run ends.
TEST_F(EditorStoreTest, EscapeStopsTheQATestAfterTheGameInProgress) {
    kestrel::platform::MemoryClipboard clipboard;
    kestrel::WindowResizer::Installed installed(nullptr, &clipboard);
    StoreRun run;
    WorkingClock clock(run.host);
    run.start();
    kestrel::platform::HeadlessHost& host = run.host;
    int64_t idleReads = -1;
    ASSERT_TRUE(run.play(path, 3000, [&](const testing_support::CapturedLine& line) {
        if (StartsWith(line.text, "\"editor: step 1 ") && idleReads < 0) {
            const int64_t readsBefore = clock.reads;
            host.tick(33);  // an idle frame: the clock reads it makes
            idleReads = clock.reads - readsBefore;
            clock.working = true;
            run.tap(716, 30);  // QA, the bar's eighth of ten buttons
            for (int slice = 0; slice < 5; ++slice)
                host.tick(33);
            host.stage().key(StageKey(27, true, false, false));
        }
        return line.text == "\"editor: qa done\"";
    }));
    // Quiet frames: each reads the clock no more than an idle frame before the test did (a
    // frame stepping the test reads it a slice's hundred times more).
    ASSERT_GT(idleReads, 0);
    for (int frame = 0; frame < 30; ++frame) {
        const int64_t readsBefore = clock.reads;
        host.tick(33);
        EXPECT_LE(clock.reads - readsBefore, idleReads) << frame;
    }
    host.tick(33);      // the result panel laid out
    run.tap(358, 362);  // Copy
    ASSERT_TRUE(run.play(path, 1, [](const testing_support::CapturedLine& line) {
        return line.text == "\"editor: qa copied\"";
    }));
    const std::optional<std::string> text = clipboard.getText();
    ASSERT_TRUE(text.has_value());
    std::istringstream table(*text);
    std::set<int> seeds;
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 14u) << line;
        seeds.insert(std::stoi(fields[9]));
    }
    EXPECT_GT(seeds.size(), 1u);
    EXPECT_LT(seeds.size(), 100u);
    EXPECT_EQ(*seeds.begin(), 1);
    EXPECT_EQ(*seeds.rbegin(), static_cast<int>(seeds.size()));
    run.launcher.reset();
}

// The bar's "Edit help" opens the help document's edit page at the settings' address, once a
// tap; with no address set it opens nothing and says so.
TEST_F(EditorStoreTest, EditHelpOpensTheHelpDocumentsEditPage) {
    const EditorHelpLoader::Settings previous = GemvaleContext::EditorHelpSettings();
    EditHelpRecorder opener;
    for (const bool configured : {true, false}) {
        GemvaleContext::EditorHelpSettings() =
            configured ? EditorHelpLoader::Settings{"https://docs.example", "help-key"}
                       : EditorHelpLoader::Settings{};
        opener.opened.clear();
        StoreRun run;
        run.start();
        // In place of the launch's (none): the launch takes it back when it goes.
        SetURLOpener(&opener);
        // Edit help is the bar's last button, tapped once the level is open (no prompt over
        // the bar).
        ASSERT_TRUE(run.play(path, 300, [](const testing_support::CapturedLine& line) {
            return StartsWith(line.text, "\"editor: opened ");
        }));
        for (int frame = 0; frame < 3; ++frame)
            run.host.tick(33);  // the screen laid out
        run.tap(905, 30);
        bool warned = false;
        for (const testing_support::CapturedLine& line : run.log.lines)
            warned = warned || (line.level == "warning" &&
                                line.text == "No help address configured: nothing opened");
        if (configured) {
            EXPECT_EQ(opener.opened,
                      std::vector<std::string>{"https://docs.example/document/d/help-key/edit#"});
        } else {
            EXPECT_TRUE(opener.opened.empty());
        }
        EXPECT_EQ(warned, !configured);
        run.launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    GemvaleContext::EditorHelpSettings() = previous;
}

}  // namespace
}  // namespace match3

#endif
