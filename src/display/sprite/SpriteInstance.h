#pragma once
// The instance of a sprite symbol: draws its template, which it reads at every draw, so it
// shows the symbol as soon as the atlas is ready. Its hit area and box are the symbol's
// rectangle whether or not the atlas is loaded.
//
// Instances come from one pool of the class (Make): effects make one per picture they show, so
// a board that keeps showing pictures reuses the slots instead of allocating one each. The last
// reference gives the instance back; its slot then holds an idle placeholder (no template, no
// transform), and Make builds a new instance in place of it, so whatever takes a slot starts
// as a new instance does. Kinds of their own (classes deriving from it) are made and freed as
// other nodes are.

#include "display/atlas/SpriteTemplate.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

template <class T>
class FreeList;

class SpriteInstance : public DisplayObject {
public:
    // An instance of the symbol from the pool; raises for a null symbol.
    static DisplayRef<SpriteInstance> Make(SpriteTemplatePtr symbol);

    const SpriteTemplatePtr& getTemplate() const { return template_; }
    // Extends the box by the symbol's bounds rectangle.
    void getSpriteBounds(AABB& box) const;

    void doOwnRender(Render2D& render) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    // For kinds of their own, made through DisplayObject::Make.
    explicit SpriteInstance(SpriteTemplatePtr symbol);
    void reclaim() override;

private:
    friend class FreeList<SpriteInstance>;
    // The idle placeholder of a slot in the pool.
    SpriteInstance() : DisplayObject(NoTransform{}) {}

    SpriteTemplatePtr template_;
    // Taken from the pool, so it goes back there.
    bool pooled_ = false;
};

}  // namespace kestrel
