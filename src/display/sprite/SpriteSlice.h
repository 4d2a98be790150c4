#pragma once
// A sprite cut to a part of its quad (progress bars and the like): the fractions sliceLeft,
// sliceTop, sliceRight and sliceBottom of the template's quad and texture coordinates, 0, 0,
// 1, 1 at first. Any values are stored as given; a part with sliceRight ≤ sliceLeft or
// sliceBottom ≤ sliceTop is empty: it draws nothing, is never hit and adds nothing to the box.

#include "display/atlas/SpriteTemplate.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class SpriteSlice : public DisplayObject {
public:
    const SpriteTemplatePtr& getTemplate() const { return template_; }

    double sliceLeft = 0;
    double sliceTop = 0;
    double sliceRight = 1;
    double sliceBottom = 1;

    void doOwnRender(Render2D& render) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    explicit SpriteSlice(SpriteTemplatePtr symbol);
    friend class DisplayObject;

private:
    bool empty() const { return !(sliceRight > sliceLeft && sliceBottom > sliceTop); }
    // The part's corners in local coordinates.
    double partX(double fraction) const;
    double partY(double fraction) const;

    SpriteTemplatePtr template_;
};

}  // namespace kestrel
