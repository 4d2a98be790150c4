#include "display/scene/SceneContainer.h"

#include <cmath>
#include <limits>

#include "debug/Profiler.h"

namespace kestrel {

namespace {

constexpr double SingleStep = 1.0 / 60;

}  // namespace

SceneContainer::SceneContainer(platform::IStage& stage, RenderDevice& device, int32_t antiAlias,
                               bool depthAndStencil, ILoaderFactory& loaderFactory,
                               DeveloperData& developer)
    : stage_(stage),
      device_(device),
      loaderFactory_(loaderFactory),
      developer_(developer),
      width_(std::numeric_limits<double>::quiet_NaN()),
      height_(std::numeric_limits<double>::quiet_NaN()) {
    const int32_t width = stage.drawableWidth(), height = stage.drawableHeight();
    device_.initialize(width, height, antiAlias, depthAndStencil);
    scene_ = DisplayObject::Make<Scene>(this, width, height);
    renderer_ = std::make_unique<Render2D>(device_);
    stage_.addListener(this);
    if constexpr (DeveloperData::DeveloperBuild) {
        std::weak_ptr<int> alive = alive_;
        developer_.registerVariable({"framerate", [this, alive](const Value& value) {
                                         if (!alive.expired())
                                             applyFrameRate(value);
                                     }});
        applyFrameRate(developer_.read("framerate"));
    } else {
        applyFrameRate(std::nullopt);
    }
}

SceneContainer::~SceneContainer() {
    stage_.removeListener(this);
    removeLoader();
    if (scene_ && !scene_->disposed())
        scene_->dispose();
}

void SceneContainer::applyFrameRate(const std::optional<Value>& value) {
    stage_.setFrameRate(FrameTimeStep::RateOf(value));
}

void SceneContainer::reset() {
    while (DisplayObject* child = scene_->firstChild())
        child->dispose();
}

void SceneContainer::initialize() {}

void SceneContainer::singleStep() {
    scene_->advance(updateList_, SingleStep);
    updateList_.perform();
}

void SceneContainer::onStageInput(const platform::StageInput&) {}

void SceneContainer::onStageResize() {
    device_.set_backbuffer_size(stage_.drawableWidth(), stage_.drawableHeight());
}

void SceneContainer::notify(const char* state) {
    if (contextListener_)
        contextListener_(state);
}

void SceneContainer::checkSize() {
    const double width = device_.get_real_width(), height = device_.get_real_height();
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    scene_->resize(width, height);
}

void SceneContainer::restoreFrame() {
    if (wasInitialised_ && !loader_) {
        reportedLoss_ = false;
        loader_ = loaderFactory_.createLoader();
        loaderObject_ = loader_->getSprite();
        if (loaderObject_)
            stage_.addNative(*loaderObject_);
        notify("restoring");
    }
    if (!device_.is_active())
        return;
    device_.begin();
    device_.clear(1, 1, 1, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
    device_.present();
}

void SceneContainer::removeLoader() {
    if (!loader_)
        return;
    std::unique_ptr<ILoader> loader = std::move(loader_);
    platform::INativeStageObject* object = std::exchange(loaderObject_, nullptr);
    loader->dispose();
    if (object)
        stage_.removeNative(*object);
}

void SceneContainer::onStageFrame() {
    const double step = timeStep_.next(stage_.timer(), stage_.frameRate());
    if (!device_.check_context()) {
        if (wasInitialised_ && !reportedLoss_) {
            reportedLoss_ = true;
            notify("lost");
        }
        return;
    }
    checkSize();
    if (device_.is_restoring()) {
        restoreFrame();
        return;
    }
    wasInitialised_ = true;
    if (loader_) {
        notify("restored");
        reportedLoss_ = false;
        removeLoader();
    }
    Profiler::BeginFrame();
    const double factor = speed_.factor();
    {
        const ProfilerSection section("update");
        scene_->advance(updateList_, scene_->updateRate() * factor * step);
        updateList_.perform();
        scene_->enterFrame();
    }
    {
        const ProfilerSection section("render");
        {
            const ProfilerSection begin("begin");
            device_.begin();
        }
        {
            // A clear that fails ends the frame here, undrawn and unpresented.
            const ProfilerSection clear("clear");
            device_.clear(1, 0, 1, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
        }
        scene_->present(*renderer_);
    }
    const ProfilerSection present("present");
    device_.present();
}

}  // namespace kestrel
