#pragma once
// Binds the display tree to the host: the scene, the 2D renderer and the input over the
// render device, and the frame the stage ticks: time step and game speed, GPU context loss and
// restore (a loader shown meanwhile), replay of the input buffered since the last frame, the
// input pass, the update, the scene's listeners, clear, drawing and present.
//
// Frames before the first context end at the context check; frames while a context is being
// set up clear it to white and present, showing a loader and telling the context listener
// ("lost" once per loss, "restoring", then "restored" at the next drawing frame) when a frame
// had been drawn before. An error that escapes a step ends the frame there and goes to the
// stage's error handler.
//
// Input: with a cursor, the pointer, wheel and right button drive one mouse input; otherwise
// each touch point gets an input from its begin to its end. Keys, pointer input and buffered
// touches wait for the next drawing frame and are replayed there in arrival order (an event
// whose handling fails is not replayed again); other touches are handled at once. Once frames
// are drawn, the wheel is handled as it arrives, after the input waiting for the frame, and
// its input record tells the host whether a listener cancelled it. A key that
// no listener cancels may act as a developer key. While a text is being edited the keys are
// the editor's, and a press on the stage itself stops the editing.
//
// The "framerate" developer variable and the developer keys exist only in developer builds;
// only finite rates from 1 to 240 are taken, anything else sets 60.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ISceneContainer.h"
#include "config/DeveloperData.h"
#include "display/render/Render2D.h"
#include "display/scene/FrameTimeStep.h"
#include "display/scene/GameSpeed.h"
#include "display/scene/ISceneInput.h"
#include "display/scene/Loader.h"
#include "display/scene/Scene.h"
#include "display/text/edit/IEditText.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "platform/Stage.h"
#include "render/RenderDevice.h"

namespace kestrel {

class SceneContainer : public platform::IStageListener, public ISceneContainer {
public:
    using ContextListener = std::function<void(const std::string& state)>;
    // Makes the input over the scene; none makes the user-interface input controller.
    using InputFactory = std::function<std::unique_ptr<ISceneInput>(Scene& scene)>;

    // Initialises the device at the stage's drawable size, makes the input over the scene and
    // subscribes to the stage.
    SceneContainer(platform::IStage& stage, RenderDevice& device, int32_t antiAlias,
                   bool depthAndStencil, ILoaderFactory& loaderFactory,
                   InputFactory makeInput = nullptr,
                   DeveloperData& developer = DeveloperData::Instance());
    ~SceneContainer() override;
    SceneContainer(const SceneContainer&) = delete;
    SceneContainer& operator=(const SceneContainer&) = delete;

    void setContextListener(ContextListener listener) { contextListener_ = std::move(listener); }
    // The text editing operation: the container's own overlay editor unless replaced; none
    // leaves keys and presses to the scene and cancels every editing asked for.
    void setTextEditing(IEditText* editing) { editing_ = editing; }
    IEditText* textEditing() const { return editing_; }
    void startEditing(Text& text, const std::string& label,
                      std::shared_ptr<ITextEditCallback> callback);
    // Forgets every input and disposes every child of the scene.
    void reset() override;
    // Takes the mouse input again (after reset).
    void initialize() override;

    void speedUp() { speed_.speedUp(); }
    void speedDown() { speed_.speedDown(); }
    // Advances the scene by exactly 1/60 s, without its rate, the speed factor, its listeners
    // or drawing.
    void singleStep();
    const GameSpeed& speed() const { return speed_; }

    RenderDevice& device() { return device_; }
    Scene& scene() { return *scene_; }
    platform::IStage& nativeStage() { return stage_; }
    Render2D& renderer() { return *renderer_; }
    ISceneInput& input() { return *input_; }
    // The mouse input's id; -1 without a cursor, or after reset until initialize.
    int32_t mouseInput() const { return mouseInput_; }

    void onStageInput(const platform::StageInput& input) override;
    void onStageResize() override;
    void onStageFrame() override;

private:
    void applyFrameRate(const std::optional<Value>& value);
    void replayInput();
    void handle(const platform::StageInput& input);
    void touchBegin(const platform::StageInput& input);
    void touchEnd(const platform::StageInput& input);
    void key(const platform::StageInput& input);
    void developerKey(const platform::KeyEvent& key);
    // Runs a press or release as a user gesture, with the asynchronous queue drained inside it.
    template <class F>
    void gesture(const F& f);
    void stopEditing();
    void checkSize();
    // Ends a restore frame: shows the loader after a loss, clears the new context to white.
    void restoreFrame();
    void removeLoader();
    void notify(const char* state);

    platform::IStage& stage_;
    RenderDevice& device_;
    ILoaderFactory& loaderFactory_;
    DeveloperData& developer_;
    SceneRef scene_;
    std::unique_ptr<Render2D> renderer_;
    std::unique_ptr<ISceneInput> input_;
    std::unique_ptr<IEditText> editor_;
    IEditText* editing_ = nullptr;
    bool cursor_ = false, touch_ = false, bufferTouch_ = false;
    int32_t mouseInput_ = -1;
    bool mouseDown_ = false;
    std::vector<platform::StageInput> buffered_;
    // Host touch point to input id.
    std::map<int32_t, int32_t> touches_;
    DisplayObjectUpdateList updateList_;
    FrameTimeStep timeStep_;
    GameSpeed speed_;
    double width_, height_;
    std::unique_ptr<ILoader> loader_;
    platform::INativeStageObject* loaderObject_ = nullptr;
    bool wasInitialised_ = false;
    bool reportedLoss_ = false;
    ContextListener contextListener_;
    // The developer variable's callback may outlive the container.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
