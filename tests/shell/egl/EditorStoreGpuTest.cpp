// The level editor's store (tests/data/editor-store, written by tests/tools/editor_store.py)
// on screen, headless over OpenGL ES on llvmpipe, in developer builds (where the editor's
// module is registered): a level path handed over after start-up opens in the editor, whose
// demo edits, picks a tool from the palette, undoes, saves and plays it, and a tap on the canvas
// paints with the picked tool. Frames of the panels and the palette, of the painted level and
// of the play test's board are compared with golden images (rendered/editor-store-*); the saved
// file is the one tests/tools/editor_demo_golden.py writes; a second start, after the file was
// deleted, asks about the missing working file. A recorded session
// (tests/data/touches/editor-session.touches) edits a small level with the palette's tools
// through the stage, as a person's mouse and keys would, and saves it: its frames, its saved
// file, the autosave record's level, the export and the QA test's table are checked.
#include <gtest/gtest.h>

#if defined(GEMVALE_DEVELOPER)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowResizer.h"
#include "data/Base64.h"
#include "display/support/GoldenImage.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/lua/IEditorModule.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayTest.h"
#include "platform/LocalRecords.h"
#include "platform/StorageFolder.h"
#include "platform/headless/MemoryClipboard.h"
#include "serialize/JsonParser.h"
#include "shell/egl/AppStoreGpuRig.h"
#include "support/FixedFolder.h"
#include "support/TouchScript.h"

namespace match3 {
namespace {

namespace fs = std::filesystem;

// A frame to keep: `frames` frames after the first printed line that begins with `after`.
struct EditorShot {
    const char* name;
    const char* after;
    int frames;
};

// A tap on the stage at (x, y): `frames` frames after the first printed line that begins with
// `after`.
struct EditorTap {
    const char* after;
    int frames;
    double x, y;
};

struct EditorRun {
    std::map<std::string, kestrel::Bitmap> frames;
    std::vector<std::string> printed;
    std::vector<std::string> problems;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A level's bytes in any form, read and written back in the source form.
std::string SourceText(const kestrel::ByteArray& bytes) {
    Level level;
    LevelGenericParser().parseData(level, bytes);
    kestrel::ByteArray out;
    LevelWriter().saveText(level, out);
    return out.toString();
}

// What a recorded session leaves.
struct EditorSession {
    std::map<std::string, kestrel::Bitmap> frames;
    std::vector<std::string> problems;
    std::vector<std::string> printed;
    // The context's export at the end, and the clipboard after the QA test's Copy.
    std::string exported;
    std::optional<std::string> clipboard;
};

class EditorStoreGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previousStorage = kestrel::platform::StorageFolder::set(folder / "storage");
        fs::copy_file(GEMVALE_TEST_DATA "/levels/play-plain.match3", folder / "edited.match3");
    }
    void TearDown() override { kestrel::platform::StorageFolder::set(previousStorage); }

    // Starts the store, hands over the arguments once the start script is done, and runs
    // until `last` is printed (or 3000 frames of 33 ms).
    EditorRun play(const std::vector<std::string>& args, const std::vector<EditorShot>& shots,
                   const std::string& last, const std::vector<EditorTap>& taps = {}) {
        EditorRun run;
        {
            kestrel::platform::HeadlessHost host;
            kestrel::platform::IRenderHost* previous =
                kestrel::platform::IRenderHost::install(&gpu);
            kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
            testing_support::LogCapture log;
            std::unique_ptr<GameLauncher> launcher =
                testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
            std::map<int, std::vector<std::string>> due;
            std::map<int, std::vector<const EditorTap*>> tapsDue;
            std::vector<bool> tapped(taps.size(), false);
            size_t read = 0;
            bool invoked = false;
            bool done = false;
            int frame = 0;
            for (; frame < 3000 && !done; ++frame) {
                gpu.deliverDue();
                host.tick(33);
                for (; read < log.lines.size(); ++read) {
                    const testing_support::CapturedLine& line = log.lines[read];
                    if ((line.level == "warning" && line.sender != "session" &&
                         line.sender != "field-object") ||
                        line.level == "error")
                        run.problems.push_back(line.sender + ": " + line.text);
                    if (line.text == "Startup script done!" && !invoked && !args.empty()) {
                        invoked = true;
                        launcher->invoke(args);
                    }
                    if (line.sender != "lua-print" || line.text.size() < 2)
                        continue;
                    const std::string text = line.text.substr(1, line.text.size() - 2);
                    run.printed.push_back(text);
                    done = done || text.rfind(last, 0) == 0;
                    for (const EditorShot& shot : shots)
                        if (text.rfind(shot.after, 0) == 0 && !run.frames.count(shot.name))
                            due[frame + shot.frames].push_back(shot.name);
                    for (size_t t = 0; t < taps.size(); ++t)
                        if (!tapped[t] && text.rfind(taps[t].after, 0) == 0) {
                            tapped[t] = true;
                            tapsDue[frame + taps[t].frames].push_back(&taps[t]);
                        }
                }
                if (auto at = tapsDue.find(frame); at != tapsDue.end())
                    for (const EditorTap* tap : at->second) {
                        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, tap->x,
                                             tap->y);
                        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, tap->x,
                                             tap->y);
                    }
                if (auto at = due.find(frame); at != due.end())
                    for (const std::string& name : at->second)
                        run.frames[name] = LastFrame(*launcher);
            }
            // The frames still due when the last line came.
            for (int extra = 0; extra < 40 && run.frames.size() < shots.size(); ++extra, ++frame) {
                gpu.deliverDue();
                host.tick(33);
                if (auto at = due.find(frame); at != due.end())
                    for (const std::string& name : at->second)
                        run.frames[name] = LastFrame(*launcher);
            }
            launcher.reset();
            kestrel::platform::IRenderHost::install(previous);
        }
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
        return run;
    }

    // Plays the touch script on the stage from the moment the level at `path` opened, as a
    // host's input would arrive (the stage's pointer, wheel and keys, the held modifiers
    // flagged on the keys), one frame of 33 ms after another; then taps QA, and Copy once the
    // games are played, and keeps the context's export.
    EditorSession playSession(const std::string& path, const std::string& touches) {
        EditorSession run;
        const testsupport::TouchScript script =
            testsupport::TouchScript::ReadFile(touches, 960, 640);
        {
            kestrel::platform::MemoryClipboard clipboard;
            kestrel::WindowResizer::Installed installed(nullptr, &clipboard);
            kestrel::platform::HeadlessHost host;
            kestrel::platform::IRenderHost* previous =
                kestrel::platform::IRenderHost::install(&gpu);
            kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
            testing_support::LogCapture log;
            std::unique_ptr<GameLauncher> launcher =
                testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
            namespace keys = kestrel::platform::keys;
            bool shift = false, control = false, alt = false;
            const auto send = [&](const testsupport::TouchScript::Event& event) {
                using Kind = testsupport::TouchScript::Kind;
                using kestrel::platform::StageInputKind;
                switch (event.kind) {
                    case Kind::Down:
                        host.stage().pointer(StageInputKind::PointerDown, event.x, event.y);
                        break;
                    case Kind::Move:
                    case Kind::Hover:
                        host.stage().pointer(StageInputKind::PointerMove, event.x, event.y);
                        break;
                    case Kind::Up:
                        host.stage().pointer(StageInputKind::PointerMove, event.x, event.y);
                        host.stage().pointer(StageInputKind::PointerUp, event.x, event.y);
                        break;
                    case Kind::Wheel: {
                        kestrel::platform::StageInput wheel;
                        wheel.kind = StageInputKind::Wheel;
                        wheel.x = event.x;
                        wheel.y = event.y;
                        wheel.delta = event.delta;
                        host.stage().pointer(StageInputKind::PointerMove, event.x, event.y);
                        host.stage().input(wheel);
                        break;
                    }
                    case Kind::Key: {
                        if (event.code == keys::Shift)
                            shift = event.keyDown;
                        if (event.code == keys::Control)
                            control = event.keyDown;
                        if (event.code == keys::Alt)
                            alt = event.keyDown;
                        kestrel::platform::KeyEvent key;
                        key.keyCode = event.code;
                        key.down = event.keyDown;
                        key.ctrlKey = key.controlKey = control;
                        key.shiftKey = shift;
                        key.altKey = alt;
                        host.stage().key(key);
                        break;
                    }
                    case Kind::Frame:
                        run.frames[event.name] = LastFrame(*launcher);
                        break;
                }
            };
            const auto tap = [&host](double x, double y) {
                host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, x, y);
                host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, x, y);
            };
            size_t read = 0, next = 0;
            int64_t opened = -1, now = 0, asked = -1, copied = -1;
            for (int frame = 0; frame < 3000 && copied < 0; ++frame, now += 33) {
                gpu.deliverDue();
                host.tick(33);
                for (; read < log.lines.size(); ++read) {
                    const testing_support::CapturedLine& line = log.lines[read];
                    if ((line.level == "warning" && line.sender != "session" &&
                         line.sender != "field-object") ||
                        line.level == "error")
                        run.problems.push_back(line.sender + ": " + line.text);
                    if (line.text == "Startup script done!")
                        launcher->invoke({path});
                    if (line.sender != "lua-print" || line.text.size() < 2)
                        continue;
                    const std::string text = line.text.substr(1, line.text.size() - 2);
                    run.printed.push_back(text);
                    if (text.rfind("editor: opened ", 0) == 0)
                        opened = now;
                    if (text == "editor: qa done")
                        asked = now;
                    if (text == "editor: qa copied")
                        copied = now;
                }
                if (opened < 0)
                    continue;
                // A frame event sees what the frames before it drew.
                for (; next < script.events().size() && script.events()[next].time <= now - opened;
                     ++next)
                    send(script.events()[next]);
                if (next == script.events().size() && asked < 0 &&
                    now - opened == ((script.endTime() / 33 + 10) * 33)) {
                    // QA, the bar's eighth of ten buttons: headless its games end within the
                    // frame of the tap.
                    tap(716, 30);
                }
                if (asked >= 0 && now == asked + 33)
                    tap(358, 362);  // Copy, the left button of the centred result panel
            }
            IEditorModule* editor = launcher->game().context().editor();
            if (Context* context = editor ? editor->context() : nullptr)
                run.exported = SourceText(context->exportLevel());
            run.clipboard = clipboard.getText();
            launcher.reset();
            kestrel::platform::IRenderHost::install(previous);
        }
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
        return run;
    }

    // A fixed folder: the level's path shows in the frames.
    const kestrel::testsupport::FixedFolder held{"/tmp/gemvale-editor-store-gpu"};
    const fs::path& folder = held.path();
    fs::path previousStorage;
    StoreRenderHost gpu;
};

TEST_F(EditorStoreGpuTest, TheDemoEditsSavesAndPlaysTheLevelAndTheMissingFileIsAskedAbout) {
    const std::string path = (folder / "edited.match3").string();
    // After the save the canvas's centre cell is painted with the palette's stone, so the saved
    // file stays the demo's and the play test plays the painted level.
    const EditorRun first = play({path},
                                 {{"panels", "editor: step 3", 3},
                                  {"palette", "editor: palette stone_1", 3},
                                  {"painted", "editor: step 7", 8},
                                  {"board", "editor: step 8", 30}},
                                 "editor: done", {{"editor: step 7", 2, 465, 362}});
    for (const std::string& problem : first.problems)
        ADD_FAILURE() << problem;
    ASSERT_FALSE(first.printed.empty());
    EXPECT_EQ(first.printed.back(), "editor: done");
    for (const char* name : {"panels", "palette", "painted", "board"}) {
        ASSERT_TRUE(first.frames.count(name)) << name;
        EXPECT_TRUE(kestrel::testsupport::MatchesGolden(
            first.frames.at(name), std::string("rendered/editor-store-") + name));
    }
    EXPECT_EQ(Slurp(path), Slurp(GEMVALE_TEST_DATA "/editor-demo/saved.match3"));

    // The autosave record still names the file, which another program deleted.
    fs::remove(path);
    const EditorRun second =
        play({}, {{"missing", "editor: prompt File is missing", 3}}, "editor: prompt");
    ASSERT_FALSE(second.printed.empty());
    EXPECT_EQ(second.printed.back(), "editor: prompt File is missing: Working file '" + path +
                                         "' is missing. / Keep editing?");
    ASSERT_TRUE(second.frames.count("missing"));
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(second.frames.at("missing"),
                                                    "rendered/editor-store-missing"));
}

// The recorded session on a copy of the small level: the palette's tools paint chips, a stone,
// a bush and a snake, draw gravity, a diagonal corner, a generator, a portal, a zone and
// liquids, two undos and a redo take back the last liquid, and Ctrl+S saves. The frames show
// each tool's layer view; the saved file is the one tests/tools/editor_session_golden.py
// writes from the tools' rules; the autosave record written at exit and the context's export
// hold that level; the QA test's table on the clipboard is the command's play test of the
// saved file (gemvale_play --runs 100 --table).
TEST_F(EditorStoreGpuTest, ARecordedSessionEditsSavesAndTestsTheLevel) {
    const fs::path path = folder / "editor-session.match3";
    fs::copy_file(GEMVALE_TEST_DATA "/levels/editor-session.match3", path);
    const EditorSession run =
        playSession(path.string(), GEMVALE_TEST_DATA "/touches/editor-session.touches");
    for (const std::string& problem : run.problems)
        ADD_FAILURE() << problem;
    EXPECT_NE(std::find(run.printed.begin(), run.printed.end(), "editor: demo off"),
              run.printed.end());
    for (const char* name :
         {"session-painted", "session-gravity", "session-diag-gravity", "session-portals",
          "session-zone", "session-liquid", "session-redone", "session-saved", "session-zoomed"}) {
        ASSERT_TRUE(run.frames.count(name)) << name;
        EXPECT_TRUE(kestrel::testsupport::MatchesGolden(run.frames.at(name),
                                                        std::string("rendered/editor-") + name));
    }
    const std::string saved = Slurp(path);
    EXPECT_EQ(saved, Slurp(GEMVALE_TEST_DATA "/levels/editor-session-expected.match3"));
    EXPECT_EQ(run.exported, saved);

    // The autosave record, written as the application went, holds the saved level.
    std::string working;
    for (const auto& [key, text] :
         kestrel::platform::LocalRecords::current().read(Context::DocumentSharedObjectName, "/"))
        if (key == "workingData")
            working = kestrel::JsonParser::parse(text).asString();
    ASSERT_FALSE(working.empty());
    EXPECT_EQ(SourceText(kestrel::Base64::decode(working)), saved);

    PlayTestOptions options;
    options.levelPath = path.string();
    options.runs = 100;
    TestResults command = PlayTest::Play(
        *PlayFiles::ReadConstants(GEMVALE_TEST_DATA "/../../data/engine_constants.json"),
        EnginePresetRegistry::Default(), options, nullptr);
    command.sort();
    ASSERT_TRUE(run.clipboard.has_value());
    EXPECT_EQ(std::count(run.clipboard->begin(), run.clipboard->end(), '\n'), 99);
    EXPECT_EQ(*run.clipboard, command.toCSV());
}

}  // namespace
}  // namespace match3

#endif
