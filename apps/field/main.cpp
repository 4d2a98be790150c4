// gemvale_field: the board of a level on screen, for developers. Starts the board content store
// in STORE, initialises the engine from the LEVEL file and shows the board of its active frame,
// rendered on the GPU (EGL). Where a display is (and without --headless) it shows the board in
// a window, redrawn every frame, and flies the camera on keys until Escape or the window's
// closing; headless it renders one frame. Either way it prints the loaded frame at the end.
//
//   gemvale_field [--headless] [--keys KEYS] [--frames N] [--constants FILE] STORE LEVEL
//
// Exit status: 0; 1 when the store, the level or the engine failed; 2 for a bad command line.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/level/FieldFrame.h"
#include "render/Bitmap.h"
#include "support/CameraKeys.h"
#include "support/FieldHarness.h"
#include "support/PngWriter.h"
#if defined(GEMVALE_SDL)
#include "platform/sdl/SdlPictureWindow.h"
#endif

namespace {

// The widget: a phone's portrait screen at half size.
constexpr int32_t Width = 540;
constexpr int32_t Height = 960;
// The field's step in a window: one frame at 60 frames a second.
constexpr double FrameTime = 1.0 / 60;
constexpr std::chrono::microseconds Period(16667);

struct Options {
    bool headless = false;
    std::string keys;
    int64_t frames = 0;
    std::string png;
    std::string constants = "data/engine_constants.json";
    std::string store;
    std::string level;
};

constexpr const char* kUsage =
    "usage: gemvale_field [--headless] [--keys KEYS] [--frames N] [--png FILE] [--constants FILE] "
    "STORE "
    "LEVEL\n"
    "       gemvale_field --help\n";

constexpr const char* kHelp =
    "Shows the board of the LEVEL file's active frame from the board content store in the\n"
    "folder STORE (for one, tests/data/field-store), rendered on the GPU. Where a display is,\n"
    "in a window redrawn every frame, until Escape or the window's closing; the camera keys\n"
    "are n next zone, s resize (11 x 7, 7 x 11, 9 x 9), u unlock or lock, r reset to the\n"
    "active frame, each waiting for the camera to stand still. At the end it prints the\n"
    "loaded frame.\n"
    "\n"
    "  --headless         render one frame without a window (also when no display is there)\n"
    "  --keys KEYS        press these camera keys first; headless each is followed by the\n"
    "                     camera's flight to its end\n"
    "  --frames N         close the window after N frames (default: on Escape only); not\n"
    "                     with --headless\n"
    "  --png FILE         write the last frame drawn to FILE as a PNG image\n"
    "  --constants FILE   the engine configuration (default: data/engine_constants.json)\n"
    "  --help             print this help and exit\n"
    "\n"
    "Exit status: 0; 1 when the store, the level or the engine failed; 2 for a bad command\n"
    "line.\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "gemvale_field: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void PrintFrame(const char* name, const match3::FieldFrame& frame) {
    if (frame.isEmpty())
        std::printf("%s: empty\n", name);
    else
        std::printf("%s: rows %d to %d, columns %d to %d\n", name, frame.minRow, frame.maxRow,
                    frame.minColumn, frame.maxColumn);
}

// The picture (premultiplied BGRA) as a PNG file of straight RGBA.
void WritePicture(const std::string& path, const kestrel::Bitmap& picture) {
    std::vector<uint8_t> rgba(picture.pixels.size());
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const uint32_t a = picture.pixels[i + 3];
        const auto straight = [a](uint32_t c) {
            return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, c * 255 / a));
        };
        rgba[i] = straight(picture.pixels[i + 2]);
        rgba[i + 1] = straight(picture.pixels[i + 1]);
        rgba[i + 2] = straight(picture.pixels[i]);
        rgba[i + 3] = static_cast<uint8_t>(a);
    }
    const std::vector<uint8_t> png = testing_support::WritePng(
        static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height), rgba);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void RunHeadless(const Options& options, match3::testsupport::FieldHarness& harness,
                 match3::testsupport::CameraKeys& keys) {
    for (const char key : options.keys) {
        keys.press(key);
        if (!keys.settle())
            throw std::runtime_error(std::string("the camera did not stop after key ") + key);
    }
    const kestrel::Bitmap picture = harness.drawView();
    std::printf("rendered %d x %d\n", static_cast<int>(picture.width),
                static_cast<int>(picture.height));
    if (!options.png.empty())
        WritePicture(options.png, picture);
}

#if defined(GEMVALE_SDL)
// Frames until Escape, the window's closing or the frame limit: the keys waiting are pressed
// one at a time while the camera stands still, the field steps one frame and the view is
// drawn into the window.
void RunWindowed(const Options& options, kestrel::platform::SdlPictureWindow& window,
                 match3::testsupport::FieldHarness& harness,
                 match3::testsupport::CameraKeys& keys) {
    std::string waiting = options.keys;
    int64_t frames = 0;
    auto due = std::chrono::steady_clock::now();
    while (options.frames <= 0 || frames < options.frames) {
        const kestrel::platform::SdlPictureWindow::Input input = window.poll();
        if (input.quit)
            break;
        for (const char key : input.keys) {
            if (std::string("nsur").find(key) == std::string::npos)
                std::fprintf(stderr, "gemvale_field: key '%c' does nothing (n, s, u, r, Esc)\n",
                             key);
            else
                waiting.push_back(key);
        }
        if (!waiting.empty() && !harness.camera().isMoving()) {
            keys.press(waiting.front());
            waiting.erase(0, 1);
        }
        harness.step(FrameTime);
        const kestrel::Bitmap picture = harness.drawView();
        window.show(picture.pixels.data(), picture.width, picture.height);
        ++frames;
        // A frame late does not make the next ones hurry.
        due = std::max(due + Period, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(due);
    }
    std::printf("window %d x %d, %lld frames\n", static_cast<int>(Width), static_cast<int>(Height),
                static_cast<long long>(frames));
    if (!options.png.empty())
        WritePicture(options.png, harness.drawView());
}

// The window where a display is and --headless is not given; null (with a message) when it
// cannot be made.
std::unique_ptr<kestrel::platform::SdlPictureWindow> OpenWindow(const Options& options) {
    if (options.headless || !HasDisplay())
        return nullptr;
    try {
        return std::make_unique<kestrel::platform::SdlPictureWindow>("gemvale_field", Width,
                                                                     Height);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_field: no window (%s); rendering one frame headless\n",
                     e.what());
        return nullptr;
    }
}
#endif

int Run(const Options& options) {
    match3::testsupport::FieldHarness harness(options.store,
                                              match3::testsupport::FieldHarness::Gpu::Egl);
    harness.setStageSize(Width, Height);
    harness.start();
    harness.loadLevel(options.level, options.constants);
    match3::testsupport::CameraKeys keys(harness);
#if defined(GEMVALE_SDL)
    if (std::unique_ptr<kestrel::platform::SdlPictureWindow> window = OpenWindow(options))
        RunWindowed(options, *window, harness, keys);
    else
        RunHeadless(options, harness, keys);
#else
    (void)HasDisplay;
    RunHeadless(options, harness, keys);
#endif
    PrintFrame("loaded frame", harness.camera().loadedFrame());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s", kUsage, kHelp);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--keys" && i + 1 < argc) {
            options.keys = argv[++i];
            for (const char key : options.keys)
                if (std::string("nsur").find(key) == std::string::npos)
                    return Usage(std::string("unknown camera key '") + key + "' in --keys");
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            options.frames = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || options.frames < 1)
                return Usage("--frames takes a count of frames, at least 1");
        } else if (arg == "--png" && i + 1 < argc) {
            options.png = argv[++i];
        } else if (arg == "--constants" && i + 1 < argc) {
            options.constants = argv[++i];
        } else if (arg.starts_with("--")) {
            return Usage("unknown option " + arg);
        } else if (options.store.empty()) {
            options.store = arg;
        } else if (options.level.empty()) {
            options.level = arg;
        } else {
            return Usage("one store and one level only");
        }
    }
    if (options.headless && options.frames > 0)
        return Usage("--frames is for the window; --headless renders one frame");
    if (options.level.empty())
        return Usage("a content store folder and a level file are needed");
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.store) / "index" / "list"))
        return Usage("no content store at " + options.store + " (index/list is missing)");
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return 1;
    }
}
