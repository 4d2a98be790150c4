#pragma once
// The scene container as the application context sees it: emptied at a reset, taken up again
// at a reload. The scene graph fills this place; start-up runs without one until then.

namespace kestrel {

class ISceneContainer {
public:
    virtual ~ISceneContainer() = default;
    // Ends the current touches and disposes every object of the scene.
    virtual void reset() = 0;
    // Takes the input up again after a reload.
    virtual void initialize() = 0;
};

}  // namespace kestrel
