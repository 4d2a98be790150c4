#pragma once
// The stand-in view of the coloured chip kinds whose own views come later (normal, bomb, line,
// mine) and of the other kinds: it draws the picture of its kind and colour from the picture
// set, inside the bubble on a level that draws fish chips as bubbles. A kind without a picture
// here, or a chip without colour, draws the field's fallback picture, so that a chip on the
// board is never invisible. Pooled.
// Issue 59 builds the rest.

#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipViewMundane.h"

namespace kestrel {
class DisplayObject;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class ChipViewPlain final : public ChipViewMundane {
public:
    static ChipViewPlain* Make(const ChipLook& look);

    const ChipLook& look() const { return look_; }
    const Color* getColor() const override { return look_.color; }
    void paint(const Color& color) override { look_.color = &color; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<ChipViewPlain>;
    ChipViewPlain() = default;
    ~ChipViewPlain() override = default;

    kestrel::DisplayObject* picture(const GameField& field) const;

    ChipLook look_;
};

}  // namespace match3
