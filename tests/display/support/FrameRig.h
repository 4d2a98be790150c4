#pragma once
// A headless scene container holding a tree of a given number of nodes, for the speed figures
// of a whole frame: groups of ten (a group and nine tiles), each tile updating itself every
// frame (its alpha flickers), hit-testable and drawing one textured quad, and the pointer
// moving over the scene so that every frame's input pass hit-tests the tree. A frame is one
// host tick: the input pass, the update, the drawing through the 2D renderer into the
// recording GPU context, and present; the recorded calls are dropped after each frame.

#include <memory>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/scene/Loader.h"
#include "display/scene/SceneContainer.h"
#include "display/tree/DisplayObject.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/MemoryRecords.h"

namespace kestrel::testsupport {

class FrameRig {
public:
    explicit FrameRig(int nodes) {
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        host_.setFrameHandler([] { Promise::ProcessAll(); });
        host_.stage().resize(1000, 800);
        container_ = std::make_unique<SceneContainer>(host_.stage(), device_, 0, true, loaders_,
                                                      nullptr, developer_);
        // The context arrives at the first tick; the second frame draws.
        host_.tick();
        host_.tick();
        Scene& scene = container_->scene();
        for (int n = 0; n < nodes; n += 10) {
            DisplayRef<DisplayObject> group = DisplayObject::Make<DisplayObject>();
            const int g = n / 10;
            group->transform().setPosition(g % 100 * 10.0, g / 100 * 10.0);
            for (int t = 0; t < 9; ++t) {
                DisplayRef<Tile> tile = DisplayObject::Make<Tile>();
                tile->transform().setPosition(t % 3 * 3.0, t / 3 * 3.0);
                group->appendChild(tile.get());
            }
            scene.appendChild(group.get());
        }
        frame();
    }
    ~FrameRig() {
        container_.reset();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    void frame() {
        ++frames_;
        host_.stage().pointer(platform::StageInputKind::PointerMove, frames_ % 97 * 10.0,
                              frames_ % 79 * 10.0);
        host_.tick();
        host_.render().context()->take();
    }

private:
    class Tile : public DisplayObject {
    public:
        bool hasOwnUpdate() const override { return true; }
        void doOwnUpdate(double) override { setAlpha(alpha() > 0.9 ? 0.8 : 1); }
        bool doOwnHitTest(double x, double y) override {
            return 0 <= x && x <= 3 && 0 <= y && y <= 3;
        }
        void updateOwnAABB(AABB& box) override {
            box.extendPoint(0, 0);
            box.extendPoint(3, 3);
        }
        void doOwnRender(Render2D& render) override {
            render.setTexture(0, render.empty_texture());
            render.drawQuad(0, 0, 3, 3, 0, 0, 1, 1);
        }
    };

    platform::HeadlessHost host_;
    MemoryRecords records_;
    DeveloperData developer_{records_};
    RenderDevice device_;
    WebLoaderFactory loaders_;
    std::unique_ptr<SceneContainer> container_;
    long frames_ = 0;
};

}  // namespace kestrel::testsupport
