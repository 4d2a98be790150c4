// gemvale_field: a level played on screen, for developers. Starts the board content store in
// STORE, plays the LEVEL file's game on the field (the engine's own, seeded) and shows it,
// rendered on the GPU (EGL). Where a display is (and without --headless or --touches) it
// plays in a window, drawn every frame, the mouse and fingers touching the board and keys
// flying the camera, until Escape or the window's closing; headless it renders one frame, or
// plays a timed touch script. At the end it prints the loaded frame and the game's result,
// and writes the game's replay and transcript when asked.
//
//   gemvale_field [options] STORE LEVEL      (see kHelp)
//
// Exit status, as gemvale_play's and gemvale's: 0; 1 when the engine or the store's scripts
// failed; 2 for a bad command line or a file that cannot be written; 3 when the store, its
// settings record, the level or the touch script cannot be read.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/scene/ISceneInput.h"
#include "display/scene/SceneContainer.h"
#include "match3/app/GameLauncher.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Level.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayResult.h"
#include "match3/play/ReplayPlayer.h"
#include "match3/replay/GameReplay.h"
#include "render/Bitmap.h"
#include "support/CameraKeys.h"
#include "support/FieldHarness.h"
#include "support/PngWriter.h"
#include "support/TouchScript.h"
#if defined(GEMVALE_SDL)
#include "platform/sdl/SdlPictureWindow.h"
#endif

namespace {

using match3::testsupport::FieldHarness;
using match3::testsupport::TouchScript;

// The widget: a phone's portrait screen at half size.
constexpr int32_t Width = 540;
constexpr int32_t Height = 960;
// The field's step: one frame at 60 frames a second, in window and script alike.
constexpr double FrameTime = 1.0 / 60;
constexpr std::chrono::microseconds Period(16667);
// How long the field may stand still after a script's last event before it must wait for a
// move, and how long it may go on at most.
constexpr int64_t SettleTime = 60000;
constexpr int64_t LongestWait = 600000;

struct Options {
    bool headless = false;
    std::string keys;
    int64_t frames = 0;
    std::string png;
    std::string constants;
    int32_t seed = 0;
    std::string replayOut;
    std::string transcriptOut;
    std::string touches;
    std::string framesOut;
    std::string store;
    std::string level;
};

constexpr const char* kUsage =
    "usage: gemvale_field [--headless] [--keys KEYS] [--frames N] [--png FILE] [--constants FILE]\n"
    "                     [--seed N] [--touches FILE [--frames-out DIR]] [--replay-out FILE]\n"
    "                     [--transcript-out FILE] STORE LEVEL\n"
    "       gemvale_field --help\n";

constexpr const char* kHelp =
    "Plays the LEVEL file's game on the field of the board content store in the folder STORE\n"
    "(for one, tests/data/field-store), rendered on the GPU. Where a display is, in a window\n"
    "drawn every frame until Escape or the window's closing: the left mouse button and the\n"
    "fingers touch the board (a swipe swaps, a tap uses), the field steps 1/60 s a frame so\n"
    "that the turns animate, and the camera keys are n next zone, s the next camera frame\n"
    "(11 x 7, 7 x 11, 9 x 9 cells), u unlock or lock, r reset to the active frame, each\n"
    "waiting for the camera to stand still. Headless it renders one frame once the board has\n"
    "come to rest, as the window shows it. At the end it prints the loaded frame and the game's\n"
    "result, as\n"
    "\"result: won (goal_reached), score S, M moves played, L moves left, T turns\" (lost:\n"
    "out_of_moves or no_more_reshuffles; a game still going: stopped (touches_ended),\n"
    "stopped (window_closed), or stopped (not_played) when headless without a script).\n"
    "\n"
    "  --headless           render one frame without a window (also when no display is there)\n"
    "  --keys KEYS          press these camera keys first; headless each is followed by the\n"
    "                       camera's flight to its end\n"
    "  --frames N           close the window after N frames (default: on Escape only); not\n"
    "                       headless\n"
    "  --png FILE           write the last frame drawn to FILE as a PNG image\n"
    "  --constants FILE     the engine configuration (default: data/engine_constants.json\n"
    "                       of the tree the program was built in)\n"
    "  --seed N             the level's random seed, a 32-bit integer (default 0)\n"
    "  --touches FILE       play headless by the touch script in FILE, then step on until the\n"
    "                       field waits for a move or the game has ended (while the\n"
    "                       field moves, at most 600 s; 60 s of standing still)\n"
    "  --frames-out DIR     with --touches: write a PNG image DIR/NAME.png of the stage at\n"
    "                       each \"frame NAME\" line of the script (DIR must exist)\n"
    "  --replay-out FILE    write the game's replay to FILE at the end, carrying its level, as\n"
    "                       gemvale_play --replay FILE plays it again\n"
    "  --transcript-out FILE  write every engine report to FILE, one line each, as\n"
    "                       gemvale_play --transcript does\n"
    "  --help               print this help and exit\n"
    "\n"
    "The touch script has one event a line; '#' starts a comment:\n"
    "  TIME down X Y        the finger goes down at stage pixel (X, Y); the stage is 540 x 960\n"
    "  TIME move X Y        it moves there\n"
    "  TIME up X Y          it moves there and is lifted\n"
    "  TIME frame NAME      a picture of the stage here (written with --frames-out)\n"
    "  TIME key down|up CODE  a key (code 0 to 255) pressed or released, to the scene\n"
    "  TIME hover X Y       the pointer moves there with the finger up\n"
    "  TIME wheel X Y DELTA the pointer moves there and the wheel turns by DELTA ('-' allowed)\n"
    "TIME is whole milliseconds of field time (0 to 600000, never going back); an event is\n"
    "dispatched before the first frame step at or after its time. One finger: it goes down,\n"
    "moves and is lifted before it goes down again, and does not hover while down. Every key\n"
    "pressed is released by the end. NAME is a plain file name, named once.\n"
    "\n"
    "The moves, the result and the transcript (but for its onTimestamp lines and the numbers\n"
    "of its EngineMove objects) are those of gemvale_play --replay FILE --transcript F on the\n"
    "replay written.\n"
    "\n"
    "Exit status (the same for gemvale_play and gemvale): 0; 1 when the engine or the store's\n"
    "scripts failed; 2 for a bad command line or a file that cannot be written (the folders on\n"
    "the way are made); 3 when the store, its settings record, the level or the touch script\n"
    "cannot be read.\n";

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitRefused = 3;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "gemvale_field: %s\n(gemvale_field --help lists the options)\n",
                 problem.c_str());
    return ExitUsage;
}

// A file the tool was asked to write and cannot.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asked before the game, as gemvale_play asks: the folders on the way are made, and the file
// is left as it was (one made for the question is removed).
void CheckWritable(const std::string& path) {
    if (path.empty())
        return;
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    const bool existed = std::filesystem::exists(path, error);
    const bool opened = std::ofstream(path, std::ios::binary | std::ios::app).is_open();
    if (opened && !existed)
        std::filesystem::remove(path, error);
    if (!opened)
        throw OutputError("cannot write " + path);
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
        throw OutputError("cannot write " + path);
}

// The game on the field: the harness with its engine, the transcript of every report, and
// the view in the stage's scene so that the scene's touches reach the field.
class Game {
public:
    explicit Game(const Options& options) : harness(options.store, FieldHarness::Gpu::Egl) {
        harness.setStageSize(Width, Height);
        harness.start();
        // The headless player's defaults; the replay carries them.
        harness.environment.allowFinish = true;
        harness.environment.scoreGoal = -1;
        harness.environment.allowValeSplash = true;
        harness.loadGame(options.level, options.seed, options.constants, &transcript);
        harness.scene().scene().appendChild(&harness.view());
        harness.field().setInteractive(true);
    }
    ~Game() { harness.view().removeFromParent(); }

    kestrel::ISceneInput& input() { return harness.scene().input(); }

    // One frame of field time. A buy-moves dialog is declined at once, as the headless player
    // buys nothing.
    void step() {
        for (const std::string& line : harness.observer().taken()) {
            if (line == "buy_moves_dialog" && harness.observer().canceled)
                std::exchange(harness.observer().canceled, {})();
        }
        harness.step(FrameTime);
        ++frames;
    }
    // The field's clock in whole milliseconds.
    int64_t clock() const { return frames * 1000 / 60; }

    bool settled() {
        const int32_t state = harness.field().state();
        return state == match3::GameField::StateReadyForMove || harness.field().isEnded() ||
               &harness.engine().state() == &match3::EngineState::GameOver;
    }

    // The turn the field is in, for a field that does not come to rest.
    std::string turnInProgress() {
        match3::Match3Engine& engine = harness.engine();
        return "turn " + std::to_string(engine.turn()) + " in progress (engine " +
               std::string(engine.state().id) + " at " + std::to_string(engine.timestamp()) +
               " ticks, field state " + std::to_string(harness.field().state()) + ")";
    }

    // The result line of gemvale_play: `going` is the reason of a game not over.
    void printResult(const char* going) {
        match3::Match3Engine& engine = harness.engine();
        match3::PlayResult result;
        if (&engine.state() == &match3::EngineState::GameOver) {
            if (engine.isGoalReached()) {
                result.outcome = match3::PlayResult::Outcome::Won;
                result.reason = match3::PlayResult::GoalReached;
            } else {
                result.outcome = match3::PlayResult::Outcome::Lost;
                result.reason = engine.movesLeft <= 0 ? match3::PlayResult::OutOfMoves
                                                      : match3::PlayResult::NoMoreReshuffles;
            }
        } else {
            result.reason = going;
        }
        std::printf("result: %s, score %d, %d moves played, %d moves left, %d turns\n",
                    result.summary().c_str(), engine.score(), harness.field().record.moves(),
                    engine.movesLeft, engine.turn());
    }

    // The replay and the transcript, where asked for; a file that cannot be written raises.
    void writeFiles(const Options& options) {
        if (!options.replayOut.empty()) {
            match3::Match3Engine& engine = harness.engine();
            match3::GameReplay replay;
            // The level writer's visitor takes the pieces by reference; saving only reads them.
            replay.makeSelfContained(const_cast<match3::Level&>(*engine.level()), engine.levelSeed);
            replay.env = engine.env();
            harness.field().record.fillReplay(replay);
            try {
                match3::ReplayPlayer::WriteFile(replay, options.replayOut);
            } catch (const std::exception& e) {
                throw OutputError(e.what());
            }
        }
        if (!options.transcriptOut.empty()) {
            std::ofstream out(options.transcriptOut, std::ios::binary);
            const std::string text = transcript.text();
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!out)
                throw OutputError("cannot write " + options.transcriptOut);
        }
    }

    match3::RecordingListener transcript;
    FieldHarness harness;
    int64_t frames = 0;
};

void PressKeys(const Options& options, match3::testsupport::CameraKeys& keys) {
    for (const char key : options.keys) {
        keys.press(key);
        if (!keys.settle())
            throw std::runtime_error(std::string("the camera did not stop after key ") + key);
    }
}

// How long the field may take to bring a new board to rest.
constexpr int64_t StartTime = 60000;

void RunHeadless(const Options& options, Game& game, match3::testsupport::CameraKeys& keys) {
    // The board the window shows once its start has played out: chips that come in at the
    // start are on it.
    do
        game.step();
    while (!game.settled() && game.clock() <= StartTime);
    PressKeys(options, keys);
    const kestrel::Bitmap picture = game.harness.drawView();
    std::printf("rendered %d x %d\n", static_cast<int>(picture.width),
                static_cast<int>(picture.height));
    if (!options.png.empty())
        WritePicture(options.png, picture);
}

// The script's events as their times come, a frame step after each check, until every event
// is in and the field, stepped at least once since the last, waits for a move or has ended.
void RunScript(const Options& options, Game& game, match3::testsupport::CameraKeys& keys,
               TouchScript& script) {
    PressKeys(options, keys);
    const auto frame = [&](const std::string& name) {
        if (!options.framesOut.empty())
            WritePicture((std::filesystem::path(options.framesOut) / (name + ".png")).string(),
                         game.harness.drawView());
    };
    int64_t lastDispatch = 0;
    // A turn may run long (an end-of-level splash of a minute and more): the field is given
    // time while the engine's clock or the field's state moves, up to a bound for a turn that
    // never ends.
    int64_t lastProgress = 0;
    int32_t engineTime = game.harness.engine().timestamp();
    int32_t fieldState = game.harness.field().state();
    for (;;) {
        const bool wasDone = script.done();
        script.dispatchDue(game.clock(), game.input(), frame, &game.harness.scene().scene());
        if (!wasDone)
            lastDispatch = game.frames;
        if (script.done() && game.frames > lastDispatch && game.settled())
            break;
        if (script.done()) {
            const bool stalled =
                game.clock() > std::max(script.endTime(), lastProgress) + SettleTime;
            if (stalled || game.clock() > script.endTime() + LongestWait)
                throw std::runtime_error(
                    "the field did not come to wait for a move after the touch script's last "
                    "event: " +
                    (stalled ? "nothing moved for " + std::to_string(SettleTime / 1000) + " s"
                             : "still going after " + std::to_string(LongestWait / 1000) + " s") +
                    ", " + game.turnInProgress());
        }
        game.step();
        if (game.harness.engine().timestamp() != engineTime ||
            game.harness.field().state() != fieldState) {
            engineTime = game.harness.engine().timestamp();
            fieldState = game.harness.field().state();
            lastProgress = game.clock();
        }
    }
    std::printf("touches played: %zu events, %lld ms of field time\n", script.events().size(),
                static_cast<long long>(game.clock()));
    if (!options.png.empty())
        WritePicture(options.png, game.harness.drawView());
}

#if defined(GEMVALE_SDL)
// Frames until Escape, the window's closing or the frame limit: the pointers' presses, moves
// and releases go to the scene's input as touches, the keys waiting are pressed one at a time
// while the camera stands still, the field steps one frame and the view is drawn into the
// window.
void RunWindowed(const Options& options, kestrel::platform::SdlPictureWindow& window, Game& game,
                 match3::testsupport::CameraKeys& keys) {
    using Pointer = kestrel::platform::SdlPictureWindow::Pointer;
    FieldHarness& harness = game.harness;
    kestrel::ISceneInput& input = game.input();
    // Each pointer that is down and its input.
    std::map<int64_t, int32_t> down;
    std::string waiting = options.keys;
    int64_t frames = 0;
    auto due = std::chrono::steady_clock::now();
    while (options.frames <= 0 || frames < options.frames) {
        const kestrel::platform::SdlPictureWindow::Input polled = window.poll();
        if (polled.quit)
            break;
        for (const Pointer& pointer : polled.pointers) {
            const auto at = down.find(pointer.id);
            if (pointer.kind == Pointer::Kind::Down) {
                if (at != down.end())
                    continue;
                const int32_t id = input.beginInput();
                down[pointer.id] = id;
                input.moveTouch(id, pointer.x, pointer.y);
                input.beginTouch(id);
            } else if (at == down.end()) {
                continue;
            } else {
                input.moveTouch(at->second, pointer.x, pointer.y);
                if (pointer.kind == Pointer::Kind::Up) {
                    input.process();
                    input.endTouch(at->second);
                    input.endInput(at->second);
                    down.erase(at);
                }
            }
            input.process();
        }
        for (const char key : polled.keys) {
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
        game.step();
        const kestrel::Bitmap picture = harness.drawView();
        window.show(picture.pixels.data(), picture.width, picture.height);
        ++frames;
        // A frame late does not make the next ones hurry.
        due = std::max(due + Period, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(due);
    }
    // A finger still down is let go of, so that the field's touch ends with the window.
    for (const auto& [pointer, id] : down) {
        input.cancelTouch(id);
        input.endInput(id);
        input.process();
    }
    std::printf("window %d x %d, %lld frames\n", static_cast<int>(Width), static_cast<int>(Height),
                static_cast<long long>(frames));
    if (!options.png.empty())
        WritePicture(options.png, harness.drawView());
}

// The window where a display is and neither --headless nor --touches is given; null (with a
// message) when it cannot be made.
std::unique_ptr<kestrel::platform::SdlPictureWindow> OpenWindow(const Options& options) {
    if (options.headless || !options.touches.empty() || !HasDisplay())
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
    // Read before the field starts, so that a bad script costs nothing.
    std::unique_ptr<TouchScript> script;
    if (!options.touches.empty())
        script =
            std::make_unique<TouchScript>(TouchScript::ReadFile(options.touches, Width, Height));
    Game game(options);
    match3::testsupport::CameraKeys keys(game.harness);
    const char* going = "touches_ended";
    if (script) {
        RunScript(options, game, keys, *script);
    } else {
#if defined(GEMVALE_SDL)
        if (std::unique_ptr<kestrel::platform::SdlPictureWindow> window = OpenWindow(options)) {
            RunWindowed(options, *window, game, keys);
            going = "window_closed";
        } else {
            RunHeadless(options, game, keys);
            going = "not_played";
        }
#else
        (void)HasDisplay;
        RunHeadless(options, game, keys);
        going = "not_played";
#endif
    }
    PrintFrame("loaded frame", game.harness.camera().loadedFrame());
    game.printResult(going);
    game.writeFiles(options);
    return 0;
}

bool ParseInt32(const char* text, int32_t& value) {
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (!*text || !end || *end || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s", kUsage, kHelp);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--keys" && hasValue) {
            options.keys = argv[++i];
            for (const char key : options.keys)
                if (std::string("nsur").find(key) == std::string::npos)
                    return Usage(std::string("unknown camera key '") + key + "' in --keys");
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            options.frames = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || options.frames < 1)
                return Usage("--frames takes a count of frames, at least 1");
        } else if (arg == "--png" && hasValue) {
            options.png = argv[++i];
        } else if (arg == "--constants" && hasValue) {
            options.constants = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            if (!ParseInt32(argv[++i], options.seed))
                return Usage("--seed takes a 32-bit integer, not '" + std::string(argv[i]) + "'");
        } else if (arg == "--replay-out" && hasValue) {
            options.replayOut = argv[++i];
        } else if (arg == "--transcript-out" && hasValue) {
            options.transcriptOut = argv[++i];
        } else if (arg == "--touches" && hasValue) {
            options.touches = argv[++i];
        } else if (arg == "--frames-out" && hasValue) {
            options.framesOut = argv[++i];
        } else if (arg == "--keys" || arg == "--frames" || arg == "--png" || arg == "--constants" ||
                   arg == "--seed" || arg == "--replay-out" || arg == "--transcript-out" ||
                   arg == "--touches" || arg == "--frames-out") {
            return Usage(arg + " needs a value");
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
    if (!options.touches.empty() && options.frames > 0)
        return Usage("--frames is for the window; --touches plays headless");
    if (!options.framesOut.empty() && options.touches.empty())
        return Usage("--frames-out writes the frames a --touches script names");
    if (!options.framesOut.empty() && !std::filesystem::is_directory(options.framesOut))
        return Usage("--frames-out: no folder " + options.framesOut);
    if (options.level.empty())
        return Usage("a content store folder and a level file are needed");
    // The store and its settings record are checked as gemvale checks them.
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.store) / "index" /
                                          "list")) {
        std::fprintf(stderr, "gemvale_field: no content store at %s (index/list is missing)\n",
                     options.store.c_str());
        return ExitRefused;
    }
    try {
        match3::GameLauncher::PackageSettings(options.store);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return ExitRefused;
    }
    if (options.constants.empty())
        options.constants = match3::PlayFiles::TreeFile("data/engine_constants.json", argv[0]);
    try {
        for (const std::string* path : {&options.png, &options.replayOut, &options.transcriptOut})
            CheckWritable(*path);
        return Run(options);
    } catch (const OutputError& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return ExitUsage;
    } catch (const match3::PlayFileError& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return ExitRefused;
    } catch (const match3::testsupport::TouchScriptError& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return ExitRefused;
    } catch (const match3::EngineExternalError& e) {
        std::fprintf(stderr, "gemvale_field: cannot play %s: %s: %s\n", options.level.c_str(),
                     e.code().c_str(), e.what());
        return ExitRefused;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_field: %s\n", e.what());
        return ExitFailed;
    }
}
