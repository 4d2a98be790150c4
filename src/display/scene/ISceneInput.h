#pragma once
// The input side of the scene as the scene container drives it: inputs by id, their moves,
// presses and releases, the events sent through the mouse input, the processing pass, and
// the key events walked through the tree. The user-interface input controller stands behind
// it; the container itself only routes the host's input here.

#include <cstdint>

#include "platform/Input.h"

namespace kestrel {

class Scene;

class ISceneInput {
public:
    virtual ~ISceneInput() = default;

    // A new input, not pressed and without a position; its id.
    virtual int32_t beginInput() = 0;
    // Positions are in stage points; NaN for both is no position.
    virtual void moveTouch(int32_t id, double x, double y) = 0;
    virtual void beginTouch(int32_t id) = 0;
    virtual void endTouch(int32_t id) = 0;
    virtual void cancelTouch(int32_t id) = 0;
    virtual void endInput(int32_t id) = 0;
    // A "wheel_scroll" event through the input, processed at once; whether a listener
    // cancelled it.
    virtual bool wheel(int32_t id, double delta) = 0;
    // An "rmb_down" or "rmb_up" event through the input.
    virtual void rightButton(int32_t id, bool down) = 0;
    virtual void process() = 0;
    virtual void resize(double stageWidth, double stageHeight, double sceneWidth,
                        double sceneHeight) = 0;
    // Forgets every input.
    virtual void reset() = 0;
    // Whether the input being handled is a user gesture the hosting page may trust.
    virtual void setTrusted(bool trusted) = 0;
    // Delivers a "keyboard" event to every visible keyboard-listening node of the scene in
    // KeyboardWalk order; whether a listener canceled it.
    virtual bool dispatchKey(Scene& scene, const platform::KeyEvent& key) = 0;
};

}  // namespace kestrel
