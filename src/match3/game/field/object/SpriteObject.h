#pragma once
// A pooled multi-view object showing one display object at a sort layer: only the picture's
// content and children are drawn, not its own transform or colour. It holds a count on the
// picture (usually a shared picture of the field's resources) while it shows it.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/view/IObjectViewDelegate.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ObjectViewProxy;

class SpriteObject final : public BaseFieldObject, public IObjectViewDelegate {
public:
    // An object from the pool with one proxy view at the layer showing `view` (may be null,
    // which draws nothing).
    static SpriteObject* Make(kestrel::DisplayObject* view, int32_t layer);

    // Shown from the next frame on.
    void setDisplayObject(kestrel::DisplayObject* object) { displayObject_ = object; }
    kestrel::DisplayObject* displayObject() const { return displayObject_.get(); }
    void setLayer(int32_t layer);
    ObjectViewProxy* view() const { return view_; }

    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    // The base destroy, then the view and the picture forgotten.
    void destroy() override;
    // The base dispose, then back to the pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::SpriteObject"; }

private:
    friend class kestrel::FreeList<SpriteObject>;
    SpriteObject() = default;
    ~SpriteObject() override = default;

    void initializeSpriteObject(int32_t layer, kestrel::DisplayObject* object);

    ObjectViewProxy* view_ = nullptr;
    kestrel::DisplayObjectRef displayObject_;
};

}  // namespace match3
