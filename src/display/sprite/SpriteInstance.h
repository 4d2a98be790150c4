#pragma once
// The instance of a sprite symbol: draws its template, which it reads at every draw, so it
// shows the symbol as soon as the atlas is ready. Its hit area and box are the symbol's
// rectangle whether or not the atlas is loaded.

#include "display/atlas/SpriteTemplate.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class SpriteInstance : public DisplayObject {
public:
    const SpriteTemplatePtr& getTemplate() const { return template_; }
    // Extends the box by the symbol's bounds rectangle.
    void getSpriteBounds(AABB& box) const;

    void doOwnRender(Render2D& render) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    explicit SpriteInstance(SpriteTemplatePtr symbol);
    friend class DisplayObject;

private:
    SpriteTemplatePtr template_;
};

}  // namespace kestrel
