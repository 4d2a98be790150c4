#pragma once
// The root of the shown display tree: its size is the back buffer's in pixels, its transform
// stays the identity, and it tells its listeners of each resize and each frame. Listeners are
// a set (adding twice keeps one entry); one removed while the others are told is not told.

#include <memory>
#include <string>
#include <vector>

#include "display/scene/ISceneListener.h"
#include "display/text/edit/ITextEditCallback.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class SceneContainer;
class Text;

class Scene : public DisplayObject {
public:
    SceneContainer* container() const { return container_; }
    double width() const { return width_; }
    double height() const { return height_; }

    void addSceneListener(ISceneListener* listener);
    void removeSceneListener(ISceneListener* listener);
    // Stores the size, then tells every listener.
    void resize(double width, double height);
    void enterFrame();
    // Draws the tree: begins the renderer, projects (0, 0) to (width, height), runs the
    // prerender pass and the drawing, ends the renderer.
    void present(Render2D& render);
    // Hands the editing to the container's editor; a scene without a container cancels it.
    void startEditing(Text& text, const std::string& label,
                      std::shared_ptr<ITextEditCallback> callback);

protected:
    Scene(SceneContainer* container, double width, double height)
        : container_(container), width_(width), height_(height) {}
    friend class DisplayObject;

private:
    template <class F>
    void tell(const F& f);

    SceneContainer* container_;
    double width_, height_;
    std::vector<ISceneListener*> listeners_;
};

using SceneRef = DisplayRef<Scene>;

}  // namespace kestrel
