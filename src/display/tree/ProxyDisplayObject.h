#pragma once
// Draws another node in its own place, with its own accumulated transform and colour; the
// target's transform, colours and visible flag are not applied. The target is held counted
// but not owned: the proxy never disposes it, and a disposed target shows nothing.

#include "display/tree/DisplayObject.h"

namespace kestrel {

class ProxyDisplayObject : public DisplayObject {
public:
    DisplayObject* target() const { return target_.get(); }
    void setTarget(DisplayObject* target) { target_ = DisplayObjectRef(target); }

    void prerender(Render2D& render) override;
    void doOwnRender(Render2D& render) override;
    void updateOwnAABB(AABB& box) override;

protected:
    explicit ProxyDisplayObject(DisplayObject* target = nullptr) : target_(target) {}
    friend class DisplayObject;

private:
    DisplayObject* shown() const;

    DisplayObjectRef target_;
};

}  // namespace kestrel
