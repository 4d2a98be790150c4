#pragma once
// The instance of a nine-slice symbol: draws its template with its own scale, so the borders
// keep their size on screen. Hit area and box are the symbol's rectangle.

#include "display/atlas/SpriteSlice9Template.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class SpriteSlice9Instance : public DisplayObject {
public:
    const SpriteSlice9TemplatePtr& getTemplate() const { return template_; }
    // Extends the box by the symbol's bounds rectangle.
    void getSpriteBounds(AABB& box) const;

    void doOwnRender(Render2D& render) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    explicit SpriteSlice9Instance(SpriteSlice9TemplatePtr symbol);
    friend class DisplayObject;

private:
    SpriteSlice9TemplatePtr template_;
};

}  // namespace kestrel
