#pragma once
// The scene's input over the user-interface input controller rooted at the scene. Wheel and
// right-button events are made for each host event, sent through the input and released;
// key events are dispatched node by node along the KeyboardWalk with a dispatcher from the
// pool, and count as handled when a listener canceled them.

#include "display/events/UserInputController.h"
#include "display/scene/ISceneInput.h"

namespace kestrel {

class ControllerSceneInput : public ISceneInput {
public:
    explicit ControllerSceneInput(DisplayObject* root) : controller_(root) {}

    int32_t beginInput() override { return controller_.beginInput(); }
    void moveTouch(int32_t id, double x, double y) override { controller_.moveTouch(id, x, y); }
    void beginTouch(int32_t id) override { controller_.beginTouch(id); }
    void endTouch(int32_t id) override { controller_.endTouch(id); }
    void cancelTouch(int32_t id) override { controller_.cancelTouch(id); }
    void endInput(int32_t id) override { controller_.endInput(id); }
    bool wheel(int32_t id, double delta) override;
    void rightButton(int32_t id, bool down) override;
    void process() override { controller_.process(); }
    void resize(double stageWidth, double stageHeight, double sceneWidth,
                double sceneHeight) override {
        controller_.resize(stageWidth, stageHeight, sceneWidth, sceneHeight);
    }
    void reset() override { controller_.reset(); }
    void setTrusted(bool trusted) override;
    bool dispatchKey(Scene& scene, const platform::KeyEvent& key) override;

    UserInputController& controller() { return controller_; }

private:
    void send(int32_t id, UIEvent* event);

    UserInputController controller_;
};

}  // namespace kestrel
