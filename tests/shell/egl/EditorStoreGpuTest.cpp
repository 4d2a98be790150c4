// The level editor's store (tests/data/editor-store, written by tests/tools/editor_store.py)
// on screen, headless over OpenGL ES on llvmpipe, in developer builds (where the editor's
// module is registered): a level path handed over after start-up opens in the editor, whose
// demo edits, picks a tool from the palette, undoes, saves and plays it, and a tap on the canvas
// paints with the picked tool. Frames of the panels and the palette, of the painted level and
// of the play test's board are compared with golden images (rendered/editor-store-*); the saved
// file is the one tests/tools/editor_demo_golden.py writes; a second start, after the file was
// deleted, asks about the missing working file.
#include <gtest/gtest.h>

#if defined(GEMVALE_DEVELOPER)

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/support/GoldenImage.h"
#include "platform/StorageFolder.h"
#include "shell/egl/AppStoreGpuRig.h"
#include "support/FixedFolder.h"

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

class EditorStoreGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previousStorage = kestrel::platform::StorageFolder::set(folder / "storage");
        fs::copy_file(GEMVALE_TEST_DATA "/levels/play-plain.match3", folder / "edited.match3");
    }
    void TearDown() override {
        kestrel::platform::StorageFolder::set(previousStorage);
    }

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

}  // namespace
}  // namespace match3

#endif
