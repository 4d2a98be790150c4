#include "support/FieldHarness.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaScriptLoading.h"
#include "lua/LuaTestSupport.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#if defined(__EMSCRIPTEN__)
#include "platform/gles/BrowserGpuContext.h"
#include "support/BrowserCanvas.h"
#else
#include "platform/egl/EglGpuContext.h"
#endif
#include "support/LevelEngine.h"
#include "support/MemoryFileSystem.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3::testsupport {

namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

FieldHarness::FieldHarness(std::string folder, Gpu gpu, bool primary)
    : gpu_(gpu), primary_(primary), context_(std::move(folder)) {}

FieldHarness::FieldHarness(OwnContent content, Gpu gpu, bool primary)
    : gpu_(gpu), primary_(primary), context_(""), own_(std::move(content)) {}

FieldHarness::~FieldHarness() {
    field_.reset();
    level_.reset();
    screen_.dispose();
    context_.reset();
    if (egl_)
        kestrel::platform::IRenderHost::install(previousRender_);
    kestrel::Async::Instance().resetForTesting();
}

std::shared_ptr<kestrel::IVirtualFileSystem> FieldHarness::Context::createVFS() {
    if (folder_.empty())
        return std::make_shared<kestrel::testsupport::MemoryFileSystem>();
    return std::make_shared<kestrel::AndroidFS>(
        std::make_shared<kestrel::FolderPackageReader>(folder_), "app:/", "index/list");
}

void FieldHarness::start() {
    load();
    field_ = std::make_unique<GameField>(screen_.fieldResources(), primary_, pool_);
    field_->start(context_.render_device(), host_.stage().drawableWidth(),
                  host_.stage().drawableHeight());
}

void FieldHarness::load() {
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
    if (gpu_ == Gpu::Egl) {
        // In the web build the GPU is the page's WebGL 2 canvas, sized to the stage.
#if defined(__EMSCRIPTEN__)
        kestrel::testsupport::ReplaceCanvas(host_.stage().drawableWidth(),
                                            host_.stage().drawableHeight());
        egl_ = std::make_unique<kestrel::platform::BrowserRenderHost>("#canvas");
#else
        egl_ = std::make_unique<kestrel::platform::EglRenderHost>();
#endif
        previousRender_ = kestrel::platform::IRenderHost::install(egl_.get());
    }
    context_.initialize(&context_.createSceneContainer(host_.stage(), 0, true));
    tick();
    if (own_)
        loadOwn();
    else
        runStartScript();
}

void FieldHarness::loadLevel(const std::string& levelPath, const std::string& constantsPath) {
    if (!field_)
        throw std::logic_error("the field harness loads a level after start");
    // The objects, the view and the camera let go of the old engine's board before it goes, so that a level
    // that fails to load leaves a field without a board rather than one on freed cells.
    // The old board's cells are unloaded first, so that their objects go with it.
    const FieldFrame loaded = field_->camera.loadedFrame();
    if (!loaded.isEmpty()) {
        for (int32_t r = loaded.minRow; r <= loaded.maxRow; ++r)
            for (int32_t c = loaded.minColumn; c <= loaded.maxColumn; ++c)
                field_->unloadCell(r, c);
    }
    field_->engine = nullptr;
    field_->reset();
    field_->view->layoutRender().rebuild(nullptr, nullptr);
    level_.reset();
    level_ = std::make_unique<LevelEngine>(levelPath, constantsPath);
    field_->engine = &level_->engine();
    field_->camera.reset();
    field_->camera.resetToActiveField();
}

Match3Engine& FieldHarness::engine() {
    if (!level_)
        throw std::logic_error("the field harness has no level loaded");
    return level_->engine();
}

std::vector<EngineZone*> FieldHarness::zones(const std::vector<std::string>& names) {
    std::vector<EngineZone*> out;
    for (const std::string& name : names) {
        EngineZone* zone = engine().zones().getZone(name);
        if (zone == nullptr)
            throw std::invalid_argument("the level has no zone \"" + name + "\"");
        out.push_back(zone);
    }
    return out;
}

void FieldHarness::step(double dt) {
    field_->camera.update(dt);
    field_->update(dt);
}

void FieldHarness::run(double seconds, double dt) {
    double left = seconds;
    while (left > 1e-9) {
        const double d = left < dt ? left : dt;
        step(d);
        left -= d;
    }
}

FieldHarness::Frame FieldHarness::frame() {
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

kestrel::Bitmap FieldHarness::draw(double left, double top) {
    const double width = host_.stage().drawableWidth();
    const double height = host_.stage().drawableHeight();
    kestrel::RenderDevice& device = context_.render_device();
    kestrel::Render2D& render = scene().renderer();
    device.begin();
    device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    if (!render.begin())
        throw std::runtime_error("the field harness's renderer did not begin a frame");
    render.setOrtho2D(left, top, left + width, top + height);
    field_->content().render(render);
    render.end();
    return device.present_for_screenshot();
}

void FieldHarness::renderView() {
    kestrel::RenderDevice& device = context_.render_device();
    device.begin();
    paintView();
    device.present();
}

void FieldHarness::paintView() {
    kestrel::Render2D& render = scene().renderer();
    if (!render.begin())
        throw std::runtime_error("the field harness's renderer did not begin a frame");
    render.setOrtho2D(0, 0, host_.stage().drawableWidth(), host_.stage().drawableHeight());
    field_->view->prerender(render);
    field_->view->prerenderDescendants(render);
    context_.render_device().clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    field_->view->render(render);
    render.end();
}

kestrel::Bitmap FieldHarness::drawView() {
    kestrel::RenderDevice& device = context_.render_device();
    device.begin();
    paintView();
    return device.present_for_screenshot();
}

void FieldHarness::tick() {
    host_.tick(16);
    if (egl_)
        static_cast<kestrel::platform::AnnouncingRenderHost&>(*egl_).deliverDue();
    kestrel::luatest::Drain();
}

void FieldHarness::runStartScript() {
    bool done = false;
    std::string failure;
    kestrel::LuaRunScript::FromFile(
        *context_.mainLua(), *context_.virtualFileSystem(),
        kestrel::Path::FromString("/scripts/startup.lua"), [&](kestrel::LuaState&) { done = true; },
        [&](const std::string& what, const kestrel::Value&) {
            failure = what;
            done = true;
        });
    for (int i = 0; i < 300 && !done; ++i)
        tick();
    if (!done)
        throw std::runtime_error("the start script did not end");
    if (!failure.empty())
        throw std::runtime_error("the start script failed: " + failure);
}

void FieldHarness::loadOwn() {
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

void FieldHarness::put(const char* module, const char* chunk, const std::string& source) {
    context_.scriptRegistry()->put(module, chunk,
                                   std::vector<uint8_t>(source.begin(), source.end()));
}

}  // namespace match3::testsupport
