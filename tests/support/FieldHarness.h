#pragma once
// A match field outside a match, for tests and the field tool: an application context over a
// board content store (tests/data/field-store by default, started by its start script) or over
// a bundle and scripts of the test's own, the screen's field resources, one GameField on them
// and, when a level is loaded, the level's engine. Headless (recording GPU context) or on EGL
// (llvmpipe). Frames are stepped with a frame time and read back as the draw list the view
// container sorted (every view's layer, drawn matrix and alpha), or drawn through the scene's
// renderer into a picture (EGL).
//
// The field is made with a recording callback table (RecordingCallbacks: every call of the
// table is noted as a line, "play_sound" and "get_tutorial_hint" answer nothing) unless the
// test gives the table's source, and a recording observer (Observer). loadGame gives the
// field an engine it owns (the field is the engine's observer from its initialisation on);
// loadLevel lends one without observing it.
//
// Make one, call start(), then make objects and step. A content that does not load, a start
// script that fails or does not end, and a level or configuration that cannot be read raise
// std::runtime_error naming what failed. The field goes before the screen's resources and the
// context, and the asynchronous queue is reset last.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/scene/SceneContainer.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/game/GameConstants.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/level/LevelInstance.h"
#include "platform/headless/HeadlessHost.h"
#include "random/JavaLCG.h"
#include "render/Bitmap.h"
#include "shell/ApplicationContext.h"
#include "support/RecordingPictures.h"
#include "utils/ByteArray.h"

namespace kestrel::platform {
class IRenderHost;
}

namespace match3 {
class EngineConstants;
class EngineZone;
class Match3Engine;
class Match3EnginePreset;
}  // namespace match3

namespace match3::testsupport {

class LevelEngine;

class FieldHarness {
public:
    enum class Gpu { Headless, Egl };

    // The content of a field made from a test's own files: the bundle's inflated bytes
    // (ResourceBundleWriter::content; its pictures are looked up along the theme chain) and the
    // sources of the modules "fx.effects" and "game.config.gamerender" (the store's tunables
    // when empty).
    struct OwnContent {
        kestrel::ByteArray bundle;
        std::string effects;
        std::string tunables;
    };

    // One view of the draw list, as it will be drawn.
    struct DrawnView {
        const ObjectView* view = nullptr;
        int32_t layer = 0;
        // The view's matrix as a, b, c, d, tx, ty.
        double matrix[6] = {1, 0, 0, 1, 0, 0};
        double alpha = 1;
        bool visible = true;
    };
    using Frame = std::vector<DrawnView>;

    // Notes every call of the field as a line: "turn_begins 0", "turn_ends 3",
    // "processing_ends", "game_ended", "moves 4", "tutorial_dialog symbol text",
    // "buy_moves_dialog", "reloaded". The dialog's two functions are kept for the test.
    class Observer : public GameFieldObserver {
    public:
        void onTurnBegins(GameField&, int32_t turn) override;
        void onTurnEnds(GameField&, int32_t turn) override;
        void onTurnProcessingEnds(GameField&) override;
        void onGameEnded(GameField&) override;
        void onMovesChanged(GameField&, int32_t movesLeft) override;
        void onShowTutorialDialog(GameField&, std::string_view symbol,
                                  std::string_view text) override;
        void onShowBuyMovesDialog(GameField&, Bought bought, Canceled canceled) override;
        void onReloaded(GameField&) override;

        // The lines since the last call.
        std::vector<std::string> taken() { return std::exchange(lines, {}); }

        std::vector<std::string> lines;
        Bought bought;
        Canceled canceled;
    };

    // The source of the default callback table: each key records "key(arguments)" in the
    // table's list "calls" (numbers as %g, a table argument as {k=v,...} sorted by key, or
    // {a,b,...} for an array).
    static const char* RecordingCallbacks;

    static constexpr const char* StoreFolder = GEMVALE_TEST_DATA "/field-store";
    // The tunables module of a test's own content (tests/tools/tunables_fixture.py); the board
    // store has the played motion over it.
    static constexpr const char* TunablesFile = GEMVALE_TEST_DATA "/tunables/field.lua";
    // The tree's engine configuration.
    static constexpr const char* ConstantsFile =
        GEMVALE_TEST_DATA "/../../data/engine_constants.json";

    // Over the board's content store.
    explicit FieldHarness(Gpu gpu = Gpu::Headless, bool primary = true)
        : FieldHarness(StoreFolder, gpu, primary) {}
    // Over the content store in `folder`.
    FieldHarness(std::string folder, Gpu gpu, bool primary = true);
    // Over the test's own files.
    explicit FieldHarness(OwnContent content, Gpu gpu = Gpu::Headless, bool primary = true);

    ~FieldHarness();
    FieldHarness(const FieldHarness&) = delete;
    FieldHarness& operator=(const FieldHarness&) = delete;

    // The size of the stage and of the pictures draw reads (800 × 600 unless set before
    // start).
    void setStageSize(int32_t width, int32_t height) { host_.stage().resize(width, height); }

    // Loads the content and makes the field, started (its view made) at the stage's size.
    void start();
    // Only starts the context on the content, for tests of what comes before a field.
    void load();
    // After start: resets the field (its objects go), initialises the engine from the level file
    // and the engine configuration (seed 0), gives it to the field and sets the camera on its
    // active frame (resetToActiveField). The
    // engine lives until the harness ends or the next level is loaded; a level that fails to
    // load leaves the field without an engine.
    void loadLevel(const std::string& levelPath, const std::string& constantsPath = ConstantsFile);
    // After start: the field adopts a new engine of the level (the file's either encoding) and
    // the engine configuration, initialised with the seed, `preset` and `environment` while the
    // field observes it, through GameField::loadFromEngine. A `recorder`, when given, hears every
    // report of the engine before the field does.
    void loadGame(const std::string& levelPath, int32_t seed = 0,
                  const std::string& constantsPath = ConstantsFile,
                  IMatch3EngineListener* recorder = nullptr);
    // The same with a level, its seed and an engine configuration read before (as a headless
    // player keeps them from game to game); both must outlive the game.
    void loadGame(const LevelInstance& instance, const EngineConstants& constants,
                  IMatch3EngineListener* recorder = nullptr);
    // Submits the engine's best move as the headless player finds it (a bot's move); false
    // when there is none or the engine refuses it.
    bool submitBestMove();
    // Steps frames of dt until the condition holds (checked before each frame) or `frames`
    // frames have run; answers whether it holds.
    template <class Condition>
    bool stepUntil(Condition condition, double dt = 1.0 / 60, int frames = 100000) {
        for (int i = 0; i < frames; ++i) {
            if (condition())
                return true;
            step(dt);
        }
        return condition();
    }
    // The environment of the next loadGame.
    Match3Environment environment;
    // The preset of the next loadGame; none: the registry's default.
    const Match3EnginePreset* preset = nullptr;
    // The source of the callback table (a chunk returning the table), read by start; the
    // recording table when empty.
    std::string callbackSource;
    // The source of the module "fx.effects", read by start in place of the content's when not
    // empty (a store's pictures with effects of the test's own).
    std::string effectsSource;
    // Before start (or load): the sprite pictures whose full symbol names begin with one of
    // the prefixes ("GameField.ChipBomb_") note every draw in pictures() (the recording picture
    // double); none by default.
    std::vector<std::string> recordedPictures;
    kestrel::testing::RecordingPictures& pictures() { return pictures_; }
    // The calls the recording table noted since the last call, and forgets them.
    std::vector<std::string> takeCalls();
    // The types of the quest events among those calls (the first argument of each
    // "quest_raise"); every call is forgotten.
    std::vector<std::string> takeQuestTypes();
    // The lines a recording effects module put in the global list FieldEffectCalls since the
    // last call; the list starts again empty.
    std::vector<std::string> takeEffectCalls();
    // The same for the global list `calls` of the field tests' recording effects module
    // (tests/match3/game/field/RecordingEffectsModule.h).
    std::vector<std::string> takeRecordedEffects();
    // The texts of the array on top of the stack, from index 1 to the first nil (the stack is
    // left as it was).
    static std::vector<std::string> StringsOf(kestrel::LuaState& lua);

    // The loaded level's zones by name, in the given order; an unknown name raises
    // std::invalid_argument naming it.
    std::vector<EngineZone*> zones(const std::vector<std::string>& names);

    GameField& field() { return *field_; }
    Observer& observer() { return observer_; }
    GameFieldView& view() { return *field_->view; }
    GameFieldCamera& camera() { return field_->camera; }
    // The field's own engine after loadGame, else the engine of the last level loaded; raises
    // std::logic_error before either.
    Match3Engine& engine();
    GameFieldResources& resources() { return screen_.fieldResources(); }
    GameScreenContext& screen() { return screen_; }
    kestrel::ApplicationContext& context() { return context_; }
    kestrel::platform::HeadlessHost& host() { return host_; }
    kestrel::SceneContainer& scene() { return *context_.container(); }

    // A 6 × 6 board text (AsciiBoard) whose colours run in diagonals: no row or column holds a
    // colour twice, so nothing matches before the test puts its pieces.
    static constexpr const char* DiagonalBoard = R"(
        a b c d e f
        b c d e f a
        c d e f a b
        d e f a b c
        e f a b c d
        f a b c d e
    )";
    // After start: gives the field the engine (the field's objects go first), loads the cells
    // of the upper left rows × columns, runs a pass of 0 and forgets the effects and the calls
    // the load made.
    void showCorner(Match3Engine& engine, int32_t rows, int32_t columns, bool interactive = true);

    // One field pass with the frame time; the camera first unless the field processes (its
    // state machine then advances the camera itself).
    void step(double dt);
    // Passes of dt until `seconds` have gone by (the last one shorter when needed).
    void run(double seconds, double dt);

    // The draw list after the container's pass: what the next draw shows, in order.
    Frame frame();

    // Draws the field's content node through the scene's renderer over an opaque black
    // clear, showing world pixels from (left, top) one to one on the stage, and reads the
    // picture back.
    kestrel::Bitmap draw(double left, double top);
    // One frame of the field view as the stage draws it, presented: the prerender pass (which
    // validates the background cache while the camera stands still), an opaque black clear,
    // then the view.
    void renderView();
    // A frame of the field view (renderView) read back.
    kestrel::Bitmap drawView();

private:
    class Context : public kestrel::ApplicationContext {
    public:
        explicit Context(std::string folder) : folder_(std::move(folder)) {}

    protected:
        std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override;

    private:
        std::string folder_;
    };

    void tick();
    // The drawing of renderView within the device's frame.
    void paintView();
    void runStartScript();
    void loadOwn();
    void put(const char* module, const char* chunk, const std::string& source);
    // The texts of a global Lua list, which starts again empty.
    std::vector<std::string> takeGlobalList(const char* name);

    Gpu gpu_;
    bool primary_;
    kestrel::platform::HeadlessHost host_;
    std::unique_ptr<kestrel::platform::IRenderHost> egl_;
    kestrel::platform::IRenderHost* previousRender_ = nullptr;
    Context context_;
    std::optional<OwnContent> own_;
    GameScreenContext screen_{context_};
    OrderTokenPool pool_;
    // What an owned engine refers to, kept until the next game's engine has replaced it.
    struct Game {
        // Owned when read for the game.
        std::unique_ptr<EngineConstants> owned;
        const EngineConstants* constants = nullptr;
        // Owned when read for the game.
        LevelInstance read;
        const LevelInstance* instance = nullptr;
        Match3Environment environment;
        ~Game();
    };
    // The field adopts a new engine of the game, initialised while the field observes it.
    void play(std::unique_ptr<Game> game, IMatch3EngineListener* recorder);

    std::unique_ptr<LevelEngine> level_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<BestMoveFinder> finder_;
    std::unique_ptr<IMatch3EngineListener> tee_;
    kestrel::JavaLCG finderRng_;
    Observer observer_;
    kestrel::testing::RecordingPictures pictures_;
    std::unique_ptr<GameField> field_;
};

}  // namespace match3::testsupport
