#pragma once
// A match field for tests: an application context over the board's content store
// (tests/data/field-store, started by its start script) or over a bundle and scripts of the
// test's own, the screen's field resources, and one GameField on them, headless (recording GPU
// context) or on EGL (llvmpipe). Frames are stepped with a frame time and read back as the
// draw list the view container sorted (every view's layer, drawn matrix and alpha), or drawn
// through the scene's renderer into a picture (EGL).
//
// Make one per test, call start(), then make objects and step. The field goes before the
// screen's resources and the context, and the asynchronous queue is reset last.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaScriptLoading.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/egl/EglGpuContext.h"
#endif
#include "platform/headless/HeadlessHost.h"
#include "shell/ApplicationContext.h"
#include "support/MemoryFileSystem.h"
#include "utils/ByteArray.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3::testsupport {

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

    // Over the board's content store.
    explicit FieldHarness(Gpu gpu = Gpu::Headless, bool primary = true)
        : gpu_(gpu), primary_(primary), context_(StoreFolder) {}
    // Over the test's own files.
    explicit FieldHarness(OwnContent content, Gpu gpu = Gpu::Headless, bool primary = true)
        : gpu_(gpu), primary_(primary), context_(""), own_(std::move(content)) {}

    ~FieldHarness() {
        field_.reset();
        screen_.dispose();
        context_.reset();
        if (egl_)
            kestrel::platform::IRenderHost::install(previousRender_);
        kestrel::Async::Instance().resetForTesting();
    }
    FieldHarness(const FieldHarness&) = delete;
    FieldHarness& operator=(const FieldHarness&) = delete;

    // The size of the stage and of the pictures draw reads (800 × 600 unless set before
    // start).
    void setStageSize(int32_t width, int32_t height) { host_.stage().resize(width, height); }

    // Loads the content and makes the field; a failure is a test failure.
    void start() {
        load();
        field_ = std::make_unique<GameField>(screen_.fieldResources(), primary_, pool_);
    }
    // Only starts the context on the content, for tests of what comes before a field.
    void load() {
        Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
        if (gpu_ == Gpu::Egl) {
#if defined(__EMSCRIPTEN__)
            FAIL() << "the web build has no EGL";
#else
            egl_ = std::make_unique<kestrel::platform::EglRenderHost>();
            previousRender_ = kestrel::platform::IRenderHost::install(egl_.get());
#endif
        }
        context_.initialize(&context_.createSceneContainer(host_.stage(), 0, true));
        tick();
        if (own_)
            loadOwn();
        else
            runStartScript();
    }

    GameField& field() {
        return *field_;
    }
    GameFieldResources& resources() {
        return screen_.fieldResources();
    }
    GameScreenContext& screen() {
        return screen_;
    }
    kestrel::ApplicationContext& context() {
        return context_;
    }
    kestrel::platform::HeadlessHost& host() {
        return host_;
    }
    kestrel::SceneContainer& scene() {
        return *context_.container();
    }

    // One field pass with the frame time.
    void step(double dt) {
        field_->update(dt);
    }
    // Passes of dt until `seconds` have gone by (the last one shorter when needed).
    void run(double seconds, double dt) {
        double left = seconds;
        while (left > 1e-9) {
            const double d = left < dt ? left : dt;
            step(d);
            left -= d;
        }
    }

    // The draw list after the container's pass: what the next draw shows, in order.
    Frame frame() {
        field_->viewContainer.prepare();
        Frame out;
        for (const ObjectView* view : field_->viewContainer.drawList()) {
            if (view == nullptr)
                continue;
            DrawnView drawn;
            drawn.view = view;
            drawn.layer = view->sortLayer();
            const kestrel::Matrix2D& m = view->matrix();
            const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
            std::copy(values, values + 6, drawn.matrix);
            drawn.alpha = view->alpha();
            drawn.visible = view->visible();
            out.push_back(drawn);
        }
        return out;
    }

    // Draws the field's content node through the scene's renderer over an opaque black
    // clear, showing world pixels from (left, top) one to one on the stage, and reads the
    // picture back.
    kestrel::Bitmap draw(double left, double top) {
        const double width = host_.stage().drawableWidth();
        const double height = host_.stage().drawableHeight();
        kestrel::RenderDevice& device = context_.render_device();
        kestrel::Render2D& render = scene().renderer();
        device.begin();
        device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
        EXPECT_TRUE(render.begin());
        render.setOrtho2D(left, top, left + width, top + height);
        field_->content().render(render);
        render.end();
        return device.present_for_screenshot();
    }

private:
    class Context : public kestrel::ApplicationContext {
    public:
        explicit Context(std::string folder) : folder_(std::move(folder)) {}

    protected:
        std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override {
            if (folder_.empty())
                return std::make_shared<kestrel::testsupport::MemoryFileSystem>();
            return std::make_shared<kestrel::AndroidFS>(
                std::make_shared<kestrel::FolderPackageReader>(folder_), "app:/", "index/list");
        }

    private:
        std::string folder_;
    };

    void tick() {
        host_.tick(16);
#if !defined(__EMSCRIPTEN__)
        if (egl_)
            egl_->deliverDue();
#endif
        kestrel::luatest::Drain();
    }

    void runStartScript() {
        bool done = false;
        kestrel::LuaRunScript::FromFile(
            *context_.mainLua(), *context_.virtualFileSystem(),
            kestrel::Path::FromString("/scripts/startup.lua"),
            [&](kestrel::LuaState&) { done = true; },
            [&](const std::string& what, const kestrel::Value&) {
                ADD_FAILURE() << "the start script failed: " << what;
                done = true;
            });
        for (int i = 0; i < 300 && !done; ++i)
            tick();
        ASSERT_TRUE(done) << "the start script did not end";
    }

    void loadOwn() {
        kestrel::ResourceBundle::parse(
            kestrel::ResourceBundleContext{context_.render_device(), *context_.virtualFileSystem(),
                                           *context_.resourceRegistry(), *context_.tags(),
                                           *context_.display(), *context_.textureManager(),
                                           *context_.imageManager(), *context_.audio()},
            own_->bundle);
        put("fx.effects", "@fx/effects.lua", own_->effects);
        put("game.config.gamerender", "@game/config/gamerender.lua",
            own_->tunables.empty() ? ReadText(TunablesFile) : own_->tunables);
    }

    static std::string ReadText(const char* path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void put(const char* module, const char* chunk, const std::string& source) {
        context_.scriptRegistry()->put(module, chunk,
                                       std::vector<uint8_t>(source.begin(), source.end()));
    }

    Gpu gpu_;
    bool primary_;
    kestrel::platform::HeadlessHost host_;
#if defined(__EMSCRIPTEN__)
    std::unique_ptr<kestrel::platform::IRenderHost> egl_;
#else
    std::unique_ptr<kestrel::platform::EglRenderHost> egl_;
#endif
    kestrel::platform::IRenderHost* previousRender_ = nullptr;
    Context context_;
    std::optional<OwnContent> own_;
    GameScreenContext screen_{context_};
    OrderTokenPool pool_;
    std::unique_ptr<GameField> field_;
};

}  // namespace match3::testsupport
