/*
 * Passes resizes and frames on to the listeners and drives the renderer through one drawing of the
 * tree.
 */
#include "display/scene/Scene.h"

#include <algorithm>

#include "debug/Profiler.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"

namespace kestrel {

void Scene::addSceneListener(ISceneListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Scene::removeSceneListener(ISceneListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Walks a copy, so listeners may subscribe or unsubscribe while being told. The search in the live
// list comes before the call, since a removed listener may already be destroyed; one added during
// the pass is first told at the next.
template <class F>
void Scene::tell(const F& f) {
    const std::vector<ISceneListener*> snapshot = listeners_;
    for (ISceneListener* listener : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            f(*listener);
}

void Scene::resize(double width, double height) {
    width_ = width;
    height_ = height;
    tell([&](ISceneListener& l) { l.onSceneResized(width, height); });
}

void Scene::startEditing(Text& text, const std::string& label,
                         std::shared_ptr<ITextEditCallback> callback) {
    if (container_)
        container_->startEditing(text, label, std::move(callback));
    else
        callback->onEditCanceled();
}

void Scene::enterFrame() {
    tell([](ISceneListener& l) { l.onSceneEnterFrame(); });
}

void Scene::present(Render2D& render) {
    render.begin();
    // One scene unit is one back buffer pixel, so the projection follows the size that resize
    // stored.
    render.setOrtho2D(0, 0, width_, height_);
    {
        const ProfilerSection section("prerender");
        render.prerender(this);
    }
    {
        const ProfilerSection section("draw");
        render.render(this);
    }
    render.end();
}

}  // namespace kestrel
