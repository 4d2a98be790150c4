/*
 * Turns the host stage's events and ticks into input, updates and drawing for one scene. Most
 * input waits in a buffer, and each drawn frame replays it, advances the scene by the scaled time
 * step and then renders. While the GPU context is lost or being restored, ticks stop short of
 * that, so buffered input waits and game time stands still. Mouse and touch exclude each other: a
 * stage with a cursor uses one lasting input, and otherwise each touch point gets an input of its
 * own.
 */
#include "display/scene/SceneContainer.h"

#include <cmath>
#include <limits>

#include "async/Async.h"
#include "debug/Profiler.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/text/edit/EditTextDisplayListTextField.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace kestrel {

namespace {

// Seconds of game time in one single step, whatever the stage's frame rate.
constexpr double SingleStep = 1.0 / 60;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using platform::StageInputKind;

}  // namespace

SceneContainer::SceneContainer(platform::IStage& stage, RenderDevice& device, int32_t antiAlias,
                               bool depthAndStencil, ILoaderFactory& loaderFactory,
                               InputFactory makeInput, DeveloperData& developer)
    : stage_(stage),
      device_(device),
      loaderFactory_(loaderFactory),
      developer_(developer),
      width_(NaN),
      height_(NaN) {
    const int32_t width = stage.drawableWidth(), height = stage.drawableHeight();
    device_.initialize(width, height, antiAlias, depthAndStencil);
    scene_ = DisplayObject::Make<Scene>(this, width, height);
    renderer_ = std::make_unique<Render2D>(device_);
    if (makeInput)
        input_ = makeInput(*scene_);
    else
        input_ = std::make_unique<ControllerSceneInput>(scene_.get());
    cursor_ = stage_.hasCursor();
    touch_ = stage_.hasTouch();
    if (cursor_) {
        mouseInput_ = input_->beginInput();
    } else if (touch_) {
        stage_.usePerTouchPointInput();
        bufferTouch_ = stage_.buffersTouch();
    }
    if (cursor_ && touch_)
        Log.warning("ui", "Both touch and mouse are supported");
    editor_ = std::make_unique<EditTextDisplayListTextField>(stage_);
    editing_ = editor_.get();
    // Subscribed only now, when the scene, the input and the editor that the event handlers use
    // exist.
    stage_.addListener(this);
    if constexpr (DeveloperData::DeveloperBuild) {
        // The registered callback can outlive the container, so it checks this token before it
        // touches any member.
        std::weak_ptr<int> alive = alive_;
        developer_.registerVariable({"framerate", [this, alive](const Value& value) {
                                         if (!alive.expired())
                                             applyFrameRate(value);
                                     }});
        applyFrameRate(developer_.read("framerate"));
    } else {
        // Without a value the rate falls back to 60.
        applyFrameRate(std::nullopt);
    }
}

SceneContainer::~SceneContainer() {
    // Unsubscribed first, so no stage event arrives while the loader and the scene are being taken
    // down.
    stage_.removeListener(this);
    removeLoader();
    if (scene_ && !scene_->disposed())
        scene_->dispose();
}

void SceneContainer::applyFrameRate(const std::optional<Value>& value) {
    stage_.setFrameRate(FrameTimeStep::RateOf(value));
}

// Drops the ids together with the inputs they named, since a kept id would point at a forgotten
// input. The mouse stays at -1 until initialize opens a new input. Each dispose has to take the
// child out of the scene, or the loop would not end.
void SceneContainer::reset() {
    input_->reset();
    mouseInput_ = -1;
    mouseDown_ = false;
    touches_.clear();
    while (DisplayObject* child = scene_->firstChild())
        child->dispose();
}

void SceneContainer::initialize() {
    if (cursor_)
        mouseInput_ = input_->beginInput();
}

// Bypasses the speed factor, which is 0 in single-step mode without fast forward, so the scene
// still moves by exactly one step.
void SceneContainer::singleStep() {
    scene_->advance(updateList_, SingleStep);
    updateList_.perform();
}

void SceneContainer::onStageInput(const platform::StageInput& input) {
    switch (input.kind) {
        case StageInputKind::TouchBegin:
        case StageInputKind::TouchMove:
        case StageInputKind::TouchEnd:
            if (cursor_ || !touch_)
                return;
            // A stage that does not ask for buffering has its touches handled inside the host's
            // own event call.
            if (bufferTouch_)
                buffered_.push_back(input);
            else
                handle(input);
            return;
        case StageInputKind::KeyDown:
        case StageInputKind::KeyUp:
            // Keys share the buffer with pointer events, which keeps the order in which they
            // arrived.
            buffered_.push_back(input);
            return;
        case StageInputKind::Wheel:
            if (!cursor_)
                return;
            // The host must know at once whether the game took the wheel, so that the page
            // does not scroll: once frames are drawn it is handled now, after what waited.
            if (wasInitialised_ && !loader_ && device_.is_active() && !device_.is_restoring()) {
                // Earlier moves and presses go first, so the wheel acts at the pointer's latest
                // position and does not overtake them.
                replayInput();
                handle(input);
            } else {
                buffered_.push_back(input);
            }
            return;
        default:
            if (cursor_)
                buffered_.push_back(input);
            return;
    }
}

void SceneContainer::replayInput() {
    std::vector<platform::StageInput> events;
    // The swap leaves the buffer empty, so events that arrive while a handler runs are kept for a
    // later replay and cannot invalidate this loop.
    events.swap(buffered_);
    size_t next = 0;
    try {
        for (; next < events.size(); ++next)
            handle(events[next]);
    } catch (...) {
        // The events after the failing one wait for the next frame, ahead of newer ones.
        buffered_.insert(buffered_.begin(), events.begin() + static_cast<ptrdiff_t>(next) + 1,
                         events.end());
        throw;
    }
}

// Runs a handler as a user gesture. The pending asynchronous work is processed inside the same
// scope, so what it does still counts as part of the gesture, and the destructor clears the mark
// even when the handler throws.
template <class F>
void SceneContainer::gesture(const F& f) {
    struct Trusted {
        explicit Trusted(ISceneInput& input) : input(input) { input.setTrusted(true); }
        ~Trusted() { input.setTrusted(false); }
        ISceneInput& input;
    } trusted(*input_);
    f();
    Async::Instance().process();
}

void SceneContainer::startEditing(Text& text, const std::string& label,
                                  std::shared_ptr<ITextEditCallback> callback) {
    if (editing_)
        editing_->start(text, label, std::move(callback));
    else
        callback->onEditCanceled();
}

void SceneContainer::stopEditing() {
    if (editing_ && editing_->is_active())
        editing_->stop();
}

void SceneContainer::handle(const platform::StageInput& in) {
    switch (in.kind) {
        case StageInputKind::PointerMove:
            input_->moveTouch(mouseInput_, in.x, in.y);
            input_->process();
            return;
        case StageInputKind::PointerDown:
            if (!in.onStage)
                return;
            gesture([&] {
                stopEditing();
                // A press while the button still counts as down means that its release never came.
                // The old press is cancelled, not ended, so it does not pass for a completed one.
                if (mouseDown_) {
                    input_->cancelTouch(mouseInput_);
                    mouseDown_ = false;
                }
                // Moved before pressing, so the press lands at the event's own position even if no
                // move came before it.
                input_->moveTouch(mouseInput_, in.x, in.y);
                input_->beginTouch(mouseInput_);
                input_->process();
                mouseDown_ = true;
            });
            return;
        // Unlike a press, a release is taken off the stage too; otherwise a button let go outside
        // would stay pressed.
        case StageInputKind::PointerUp:
            gesture([&] {
                input_->moveTouch(mouseInput_, in.x, in.y);
                input_->endTouch(mouseInput_);
                input_->process();
                mouseDown_ = false;
            });
            return;
        case StageInputKind::PointerLeave:
            input_->moveTouch(mouseInput_, NaN, NaN);
            input_->process();
            return;
        case StageInputKind::Wheel:
            // A buffered wheel event is a copy, so this answer reaches the host only when
            // onStageInput handles the event directly.
            in.canceled = input_->wheel(mouseInput_, in.delta);
            return;
        case StageInputKind::RightDown:
        case StageInputKind::RightUp:
            if (!in.onStage)
                return;
            input_->rightButton(mouseInput_, in.kind == StageInputKind::RightDown);
            input_->process();
            return;
        case StageInputKind::TouchBegin:
            touchBegin(in);
            return;
        case StageInputKind::TouchMove: {
            auto found = touches_.find(in.touchPoint);
            // A point that began off the stage has no input, so its moves are ignored.
            if (found == touches_.end())
                return;
            input_->moveTouch(found->second, in.x, in.y);
            input_->process();
            return;
        }
        case StageInputKind::TouchEnd:
            touchEnd(in);
            return;
        case StageInputKind::KeyDown:
        case StageInputKind::KeyUp:
            key(in);
            return;
    }
}

void SceneContainer::touchBegin(const platform::StageInput& in) {
    if (!in.onStage)
        return;
    gesture([&] {
        stopEditing();
        // A second begin of a point the host never ended would leave the first input live
        // and pressed for good: it ends (and is cancelled) first.
        if (auto stale = touches_.find(in.touchPoint); stale != touches_.end()) {
            input_->endInput(stale->second);
            touches_.erase(stale);
        }
        const int32_t id = input_->beginInput();
        // Recorded before the dispatch, so touchEnd can still find the input if a listener throws.
        touches_[in.touchPoint] = id;
        input_->moveTouch(id, in.x, in.y);
        input_->beginTouch(id);
        input_->process();
    });
}

// The release is sent at the final position before the input ends. The entry is erased before the
// processing pass, so a listener that throws there leaves no dead id under this touch point.
void SceneContainer::touchEnd(const platform::StageInput& in) {
    auto found = touches_.find(in.touchPoint);
    if (found == touches_.end())
        return;
    const int32_t id = found->second;
    gesture([&] {
        input_->moveTouch(id, in.x, in.y);
        input_->endTouch(id);
        input_->endInput(id);
        touches_.erase(found);
        input_->process();
    });
}

// While text is being edited, keys are not dispatched to the scene. Developer shortcuts come last:
// they need a key that no listener canceled and a "developer" flag that is the boolean true, so a
// number 1 does not enable them.
void SceneContainer::key(const platform::StageInput& in) {
    if (!in.onStage || (editing_ && editing_->is_active()))
        return;
    const bool handled = input_->dispatchKey(*scene_, in.key);
    if constexpr (DeveloperData::DeveloperBuild) {
        if (handled)
            return;
        std::optional<Value> flag = developer_.read("developer");
        if (flag && flag->isBool() && flag->asBool())
            developerKey(in.key);
    }
}

void SceneContainer::developerKey(const platform::KeyEvent& key) {
    const int32_t code = key.keyCode;
    // Releasing a key matters only for fast forward, which lasts while the key is held; the other
    // shortcuts act on the press.
    if (!key.down) {
        if (code == 191 || code == 111)
            speed_.setFastForward(false);
        return;
    }
    if (code == 107 || code == 187) {
        speedUp();
    } else if (code == 109 || code == 189) {
        speedDown();
    } else if (code == 106 || code == 220) {
        // The first press stops the running game and takes one step, and each further press takes
        // one more.
        speed_.enterSingleStepMode();
        singleStep();
    } else if (code == 191 || code == 111) {
        speed_.setFastForward(true);
    }
}

// Changes only the back buffer; the scene and the input learn the size from checkSize at a later
// frame.
void SceneContainer::onStageResize() {
    device_.set_backbuffer_size(stage_.drawableWidth(), stage_.drawableHeight());
}

void SceneContainer::notify(const char* state) {
    if (contextListener_)
        contextListener_(state);
}

void SceneContainer::checkSize() {
    const double width = device_.get_real_width(), height = device_.get_real_height();
    // The stored size starts as NaN, which equals nothing, so the first check always passes the
    // size on.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // The scene is sized in back buffer pixels, while the input also gets the stage's size, in
    // which positions arrive.
    scene_->resize(width, height);
    input_->resize(stage_.width(), stage_.height(), width, height);
}

void SceneContainer::restoreFrame() {
    // Entered once per restore, because loader_ stays set until removeLoader. A first start has no
    // earlier frame to restore and shows no loader.
    if (wasInitialised_ && !loader_) {
        // Cleared so that another loss during the restore is reported as well.
        reportedLoss_ = false;
        loader_ = loaderFactory_.createLoader();
        loaderObject_ = loader_->getSprite();
        if (loaderObject_) {
            // A stage without a native layer (the web page's canvas) refuses it: the restore
            // goes on without it.
            try {
                stage_.addNative(*loaderObject_);
            } catch (...) {
                // Forgotten here, so removeLoader does not try to remove an object that the stage
                // never took.
                loaderObject_ = nullptr;
                Log.warning("scene", "The loading overlay cannot be shown: $(error)",
                            Record{{"error", CurrentErrorText()}});
            }
        }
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
    // The members are emptied before any outside call, so a nested call finds nothing to do. The
    // local pointer keeps the loader alive until its native object is off the stage.
    std::unique_ptr<ILoader> loader = std::move(loader_);
    platform::INativeStageObject* object = std::exchange(loaderObject_, nullptr);
    loader->dispose();
    if (object)
        stage_.removeNative(*object);
}

void SceneContainer::onStageFrame() {
    // Taken before the early returns, so ticks during a loss still move the time reference on and
    // the first frame drawn afterwards does not receive the whole outage as its step.
    const double step = timeStep_.next(stage_.timer(), stage_.frameRate());
    if (!device_.check_context()) {
        // Reported once per loss, and not at all before the first usable frame.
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
    // Input comes before the update, so this frame already shows its effect.
    replayInput();
    input_->process();
    // Read after the replay, because a developer key in it may have changed the speed.
    const double factor = speed_.factor();
    {
        const ProfilerSection section("update");
        // At an update rate of 1, a factor of 5 and a step of 0.02 seconds, the scene advances by
        // 0.1 seconds. Listeners hear of the frame only after the update list has run, so they see
        // the updated tree.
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
