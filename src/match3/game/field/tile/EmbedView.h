#pragma once
// A chip sunk into a tile: a copy of the chip's view (owned) with the tileset's embed picture
// drawn over it, in the embed view's frame. Pooled.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class EmbedView final : public ObjectView {
public:
    // Takes the chip view; the picture is shared.
    static EmbedView* Make(ObjectView& chipView, kestrel::DisplayObjectRef cover, int32_t layer);

    ObjectView* chipView() const { return chipView_; }
    const kestrel::DisplayObjectRef& cover() const { return cover_; }
    int32_t layer() const { return layer_; }

    // The view's own prerender, then the chip view's.
    void prerender() override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // A copy with its own clone of the chip view.
    ObjectView* clone() const override;
    // Disposes the chip view.
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<EmbedView>;
    EmbedView() = default;
    ~EmbedView() override = default;

    ObjectView* chipView_ = nullptr;
    kestrel::DisplayObjectRef cover_;
    int32_t layer_ = 0;
};

}  // namespace match3
