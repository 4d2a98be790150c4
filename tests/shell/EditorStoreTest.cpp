// The level editor's store (tests/data/editor-store, written by tests/tools/editor_store.py)
// headless, in developer builds (where the editor's module is registered): keys on the stage
// reach the editor's screen, whose Ctrl+S saves the edited level, and a tap on the palette
// selects that tool; every palette icon's picture is in the store.
#include <gtest/gtest.h>

#if defined(GEMVALE_DEVELOPER)

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowResizer.h"
#include "match3/app/GemvaleContext.h"
#include "match3/service/app/OpenURL.h"
#include "platform/Desktop.h"
#include "platform/StorageFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MemoryClipboard.h"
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
        kestrel::platform::HeadlessHost host;
        testing_support::LogCapture log;
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
        bool invoked = false, edited = false;
        size_t read = 0;
        for (int frame = 0; frame < 3000 && !edited; ++frame) {
            host.tick(33);
            for (; read < log.lines.size(); ++read) {
                const testing_support::CapturedLine& line = log.lines[read];
                EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
                if (line.text == "Startup script done!" && !invoked) {
                    invoked = true;
                    launcher->invoke({path.string()});
                }
                edited = edited || line.text.rfind("\"editor: step 1 limit 25 ", 0) == 0;
            }
        }
        ASSERT_TRUE(edited);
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
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher =
        testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
    bool invoked = false, tapped = false, picked = false, done = false;
    size_t read = 0;
    for (int frame = 0; frame < 3000 && !done; ++frame) {
        host.tick(33);
        for (; read < log.lines.size(); ++read) {
            const testing_support::CapturedLine& line = log.lines[read];
            EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
            if (line.level == "warning" && line.sender != "session" &&
                line.sender != "field-object")
                ADD_FAILURE() << line.sender << ": " << line.text;
            if (line.text == "Startup script done!" && !invoked) {
                invoked = true;
                launcher->invoke({path.string()});
            }
            picked = picked || line.text == "\"editor: palette chip_erazer\"";
            done = done || line.text == "\"editor: done\"";
            if (line.text.rfind("\"editor: step 1 ", 0) == 0 && !tapped) {
                tapped = true;
                host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, 743, 110);
                host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, 743, 110);
            }
        }
    }
    EXPECT_TRUE(picked);
    EXPECT_TRUE(done);
}

// The bar's QA button plays the level's 100 games (headless they all end within the frame of
// the tap, before Escape could stop them), and the result panel's Copy puts the table on the
// clipboard: 100 rows of 14 tab-separated numbers, ranked 1 to 100, each seed once, without a
// line end after the last.
TEST_F(EditorStoreTest, TheQAButtonsTableGoesToTheClipboardWithCopy) {
    kestrel::platform::MemoryClipboard clipboard;
    kestrel::WindowResizer::Installed installed(nullptr, &clipboard);
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher =
        testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
    const auto tap = [&host](double x, double y) {
        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, x, y);
        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, x, y);
        host.tick(33);  // the scene takes the tap with its next frame
    };
    bool invoked = false, started = false, copied = false;
    size_t read = 0;
    for (int frame = 0; frame < 3000 && !copied; ++frame) {
        host.tick(33);
        for (; read < log.lines.size(); ++read) {
            const testing_support::CapturedLine& line = log.lines[read];
            EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
            if (line.text == "Startup script done!" && !invoked) {
                invoked = true;
                launcher->invoke({path.string()});
            }
            if (line.text.rfind("\"editor: step 1 ", 0) == 0 && !started) {
                started = true;
                tap(716, 30);  // QA, the bar's eighth of ten buttons
            }
            copied = copied || line.text == "\"editor: qa copied\"";
            if (line.text == "\"editor: qa done\"") {
                host.tick(33);  // the result panel laid out
                tap(358, 362);  // Copy, the left button of the centred result panel
            }
        }
    }
    ASSERT_TRUE(copied);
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
        kestrel::platform::HeadlessHost host;
        testing_support::LogCapture log;
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/editor-store", 960, 640);
        // In place of the launch's (none): the launch takes it back when it goes.
        SetURLOpener(&opener);
        // Edit help is the bar's last button, tapped once the level is open (no prompt over
        // the bar).
        bool invoked = false, tapped = false, warned = false;
        size_t read = 0;
        for (int frame = 0; frame < 300 && !tapped; ++frame) {
            host.tick(33);
            for (; read < log.lines.size(); ++read) {
                const std::string& text = log.lines[read].text;
                if (text == "Startup script done!" && !invoked) {
                    invoked = true;
                    launcher->invoke({path.string()});
                }
                tapped = tapped || text.rfind("\"editor: opened ", 0) == 0;
            }
        }
        for (int frame = 0; frame < 3; ++frame)
            host.tick(33);  // the screen laid out
        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, 905, 30);
        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, 905, 30);
        host.tick(33);
        for (const testing_support::CapturedLine& line : log.lines)
            warned = warned || (line.level == "warning" &&
                                line.text == "No help address configured: nothing opened");
        ASSERT_TRUE(tapped);
        if (configured) {
            EXPECT_EQ(opener.opened,
                      std::vector<std::string>{"https://docs.example/document/d/help-key/edit#"});
        } else {
            EXPECT_TRUE(opener.opened.empty());
        }
        EXPECT_EQ(warned, !configured);
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    GemvaleContext::EditorHelpSettings() = previous;
}

}  // namespace
}  // namespace match3

#endif
