/*
 * Feeds the scene's size and the stage scale into the fixed block's variables, once directly at
 * construction and then as a listener until destruction.
 */
#include "adaptive/layout/ScreenBlock.h"

#include "display/scene/Scene.h"
#include "error/Error.h"

namespace kestrel {

ScreenBlock::ScreenBlock(Scene* scene, std::function<double()> scaleFactor)
    : FixedBlock(scene), scene_(scene), scaleFactor_(std::move(scaleFactor)) {
    if (!scene_)
        throw Error("a screen block needs a scene");
    onSceneResized(scene->width(), scene->height());
    scene->addSceneListener(this);
}

// The scene was given a plain pointer to this block, so it must be withdrawn here. The base's
// counted hold on the scene is released only after this body has run.
ScreenBlock::~ScreenBlock() {
    scene_->removeSceneListener(this);
}

// Each setter notifies at once, so listeners of the right edge run before the bottom edge and
// scale are updated.
void ScreenBlock::onSceneResized(double width, double height) {
    setRight(width);
    setBottom(height);
    setScale(scaleFactor_());
}

}  // namespace kestrel
