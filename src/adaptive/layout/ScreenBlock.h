#pragma once
// The whole scene as a layout block: a fixed block whose reference object is the scene, whose
// right and bottom edges are the scene's width and height in pixels and whose content scale is
// the stage scale factor, so one design unit is one pixel at scale 1. It reads both at
// construction and again on every resize of the scene; an unchanged value tells nobody.

#include <functional>

#include "adaptive/layout/FixedBlock.h"
#include "display/scene/ISceneListener.h"

namespace kestrel {

class Scene;

class ScreenBlock : public FixedBlock, private ISceneListener {
public:
    // scaleFactor gives the current stage scale factor. Raises "a screen block needs a scene"
    // without one.
    ScreenBlock(Scene* scene, std::function<double()> scaleFactor);
    ~ScreenBlock() override;
    ScreenBlock(const ScreenBlock&) = delete;
    ScreenBlock& operator=(const ScreenBlock&) = delete;

private:
    void onSceneResized(double width, double height) override;
    void onSceneEnterFrame() override {}

    Scene* scene_;
    std::function<double()> scaleFactor_;
};

}  // namespace kestrel
