#pragma once
// The scene container as the framework core sees it (the display tree lives in a library above
// the core): made by the application context over the host's stage at start-up, emptied at a
// reset, taken up again at a reload.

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
