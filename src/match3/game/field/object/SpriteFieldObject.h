#pragma once
// A pooled simple object that shows and advances one display object, with the display object's
// own transform and colour. It holds a count on the display object, which its creator made for
// it alone, and drops it when disposed.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class SpriteFieldObject final : public SimpleFieldObject {
public:
    // An object from the pool, initialised at the layer, showing `view` (which must be given).
    static SpriteFieldObject* Make(kestrel::DisplayObject* view, int32_t layer);

    void update(double dt) override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    // The base dispose, then back to the pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::SpriteFieldObject"; }

    kestrel::DisplayObject* displayObject() const { return displayObject_.get(); }

private:
    friend class kestrel::FreeList<SpriteFieldObject>;
    SpriteFieldObject() = default;
    ~SpriteFieldObject() override = default;

    kestrel::DisplayObjectRef displayObject_;
};

}  // namespace match3
