#pragma once
// What the layout and other per-frame services hear from the scene.

namespace kestrel {

class ISceneListener {
public:
    virtual ~ISceneListener() = default;
    virtual void onSceneResized(double width, double height) = 0;
    virtual void onSceneEnterFrame() = 0;
};

}  // namespace kestrel
