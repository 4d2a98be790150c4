#pragma once
// A match field outside a match, for tests and the field tool: an application context over a
// board content store (tests/data/field-store by default, started by its start script) or over
// a bundle and scripts of the test's own, the screen's field resources, one GameField on them
// and, when a level is loaded, the level's engine. Headless (recording GPU context) or on EGL
// (llvmpipe). Frames are stepped with a frame time and read back as the draw list the view
// container sorted (every view's layer, drawn matrix and alpha), or drawn through the scene's
// renderer into a picture (EGL).
//
// Make one, call start(), then make objects and step. A content that does not load, a start
// script that fails or does not end, and a level or configuration that cannot be read raise
// std::runtime_error naming what failed. The field goes before the screen's resources and the
// context, and the asynchronous queue is reset last.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/scene/SceneContainer.h"
#include "match3/game/GameConstants.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Bitmap.h"
#include "shell/ApplicationContext.h"
#include "utils/ByteArray.h"

namespace kestrel::platform {
class IRenderHost;
}

namespace match3 {
class EngineZone;
class Match3Engine;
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

    static constexpr const char* StoreFolder = GEMVALE_TEST_DATA "/field-store";
    // The board store's tunables module (tests/tools/tunables_fixture.py).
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
    // The loaded level's zones by name, in the given order; an unknown name raises
    // std::invalid_argument naming it.
    std::vector<EngineZone*> zones(const std::vector<std::string>& names);

    GameField& field() { return *field_; }
    GameFieldView& view() { return *field_->view; }
    GameFieldCamera& camera() { return field_->camera; }
    // The engine of the last level loaded; raises std::logic_error before the first.
    Match3Engine& engine();
    GameFieldResources& resources() { return screen_.fieldResources(); }
    GameScreenContext& screen() { return screen_; }
    kestrel::ApplicationContext& context() { return context_; }
    kestrel::platform::HeadlessHost& host() { return host_; }
    kestrel::SceneContainer& scene() { return *context_.container(); }

    // One field pass with the frame time, the camera first (as the presenter advances it).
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

    Gpu gpu_;
    bool primary_;
    kestrel::platform::HeadlessHost host_;
    std::unique_ptr<kestrel::platform::IRenderHost> egl_;
    kestrel::platform::IRenderHost* previousRender_ = nullptr;
    Context context_;
    std::optional<OwnContent> own_;
    GameScreenContext screen_{context_};
    OrderTokenPool pool_;
    std::unique_ptr<LevelEngine> level_;
    std::unique_ptr<GameField> field_;
};

}  // namespace match3::testsupport
