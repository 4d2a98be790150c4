#pragma once
// The editor's canvas field on screen, for the canvas's GPU tests: an application context over
// a content store (tests/data/editor-store by default), its scene on OpenGL ES over EGL
// (llvmpipe) at a given size, the store's board and canvas bundles loaded into its display
// collection (bundle/field.res with its tag "GameField", bundle/editor.res with "Editor"), the
// canvas resources on that collection, and one canvas field of the stage's size under a plain
// owner. Frames are the field validated and drawn over an opaque black clear, read back.
// Gpu::Recording keeps the headless host's recording GPU context in place of EGL, for
// counting a frame's work (nothing is drawn then, so draw() is not for it).
//
// Make one (a store that does not load raises std::runtime_error naming what failed), reload
// the field with a level, then draw. The field goes before the context; the asynchronous
// queue is reset last.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/PlainCanvasOwner.h"
#include "platform/egl/EglGpuContext.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Bitmap.h"
#include "shell/ApplicationContext.h"
#include "vfs/Path.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace testing_support {

class CanvasRig {
public:
    static constexpr const char* StoreFolder = GEMVALE_TEST_DATA "/editor-store";

    enum class Gpu { Egl, Recording };

    CanvasRig(int32_t width, int32_t height, std::string folder = StoreFolder, Gpu gpu = Gpu::Egl)
        : gpu_(gpu), context_(std::move(folder)) {
        if (gpu_ == Gpu::Egl)
            previousRender_ = kestrel::platform::IRenderHost::install(&egl_);
        host_.stage().resize(width, height);
        context_.initialize(&context_.createSceneContainer(host_.stage(), 0, true));
        tick();
        for (const char* bundle : {"/bundle/field.res", "/bundle/editor.res"})
            wait(kestrel::ResourceBundle::Load(bundleContext(), kestrel::Path::FromString(bundle)),
                 bundle);
        for (const char* name : {"GameField", "Editor"}) {
            std::shared_ptr<kestrel::ResourceTag> tag = context_.tags()->findTag(name);
            if (!tag)
                throw std::runtime_error(std::string("the store has no tag ") + name);
            tag->addLoadRequest();
            wait(tag->getLoadPromise(), name);
        }
        resources.initialize(*context_.display());
        field = kestrel::DisplayObject::Make<match3::CanvasField>(owner, resources);
        field->setSize(width, height);
    }
    ~CanvasRig() {
        field.reset();
        // The stamps hold textures of the context's render device: they go before it.
        resources = match3::CanvasResources();
        context_.reset();
        if (gpu_ == Gpu::Egl)
            kestrel::platform::IRenderHost::install(previousRender_);
        kestrel::Async::Instance().resetForTesting();
    }
    CanvasRig(const CanvasRig&) = delete;
    CanvasRig& operator=(const CanvasRig&) = delete;

    // The field validated (views made for what is now in sight) and drawn.
    kestrel::Bitmap draw() { return draw(*field); }
    // Another field on this rig's context (a canvas widget's) validated and drawn the same way.
    kestrel::Bitmap draw(match3::CanvasField& shown) {
        shown.validate();
        kestrel::RenderDevice& device = context_.render_device();
        kestrel::Render2D& render = context_.container()->renderer();
        device.begin();
        if (!render.begin())
            throw std::runtime_error("the canvas rig's renderer did not begin a frame");
        render.setOrtho2D(0, 0, host_.stage().drawableWidth(), host_.stage().drawableHeight());
        shown.prerender(render);
        shown.prerenderDescendants(render);
        device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
        shown.render(render);
        render.end();
        return device.present_for_screenshot();
    }

    kestrel::ApplicationContext& context() { return context_; }
    kestrel::platform::HeadlessHost& host() { return host_; }

    PlainCanvasOwner owner;
    match3::CanvasResources resources;
    kestrel::DisplayRef<match3::CanvasField> field;

private:
    class Context : public kestrel::ApplicationContext {
    public:
        explicit Context(std::string folder) : folder_(std::move(folder)) {}

    protected:
        std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override {
            return std::make_shared<kestrel::AndroidFS>(
                std::make_shared<kestrel::FolderPackageReader>(folder_), "app:/", "index/list");
        }

    private:
        std::string folder_;
    };

    kestrel::ResourceBundleContext bundleContext() {
        return kestrel::ResourceBundleContext{
            context_.render_device(),     *context_.virtualFileSystem(),
            *context_.resourceRegistry(), *context_.tags(),
            *context_.display(),          *context_.textureManager(),
            *context_.imageManager(),     *context_.audio()};
    }

    // One frame, then the asynchronous queue drained with promise processing, as the
    // application's frames do.
    void tick() {
        host_.tick(16);
        egl_.deliverDue();
        for (int i = 0; i < 20; ++i) {
            kestrel::Promise::ProcessAll();
            kestrel::Async::Instance().process();
        }
    }

    void wait(const kestrel::PromisePtr& promise, const std::string& what) {
        for (int i = 0; i < 300 && promise->status() == kestrel::Promise::StatusPending; ++i)
            tick();
        if (promise->status() != kestrel::Promise::StatusFulfilled)
            throw std::runtime_error("the canvas rig could not load " + what + " (" +
                                     (promise->status() == kestrel::Promise::StatusPending
                                          ? "still pending"
                                          : "failed") +
                                     ")");
    }

    Gpu gpu_;
    kestrel::platform::HeadlessHost host_;
    kestrel::platform::EglRenderHost egl_;
    kestrel::platform::IRenderHost* previousRender_ = nullptr;
    Context context_;
};

}  // namespace testing_support
