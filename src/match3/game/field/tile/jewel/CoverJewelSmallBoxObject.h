#pragma once
// The small jewel box: 2x2 cells from its main piece at the left-top, up to 7 jewels, its
// container at the block's centre. Its three top slots sit on a lid, shown while more than
// four jewels are left; the lid breaks ("CoverJewelSmall_top_destroy") with the last of them.
// Pooled.

#include <array>
#include <cstdint>

#include "match3/game/field/tile/jewel/CoverJewelBoxObjectBase.h"
#include "match3/game/field/tile/jewel/JewelItem.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverJewelSmallBoxObject final : public CoverJewelBoxObjectBase {
public:
    static constexpr int32_t Slots = 7;
    static constexpr std::array<int32_t, Slots> VisualIndexMapping{2, 3, 1, 4, 5, 6, 7};
    // The lid's lift, already in the top slots' places.
    static constexpr double TopOffsetY = 6;
    static constexpr const char* DestroyEffect = "CoverJewelSmall_destroy";

    static int32_t SlotOf(int32_t creationIndex);
    static const Slot& Place(int32_t slot);

    static CoverJewelSmallBoxObject* Make(CoverJewelBoxPiece& piece);

    // Only the container, at the centre of the 2x2 block; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void runDestroy() override;
    void destroyJewel() override;
    void recolor(const Color* newColor) override;
    EffectObject* extractDetachedJewel() override;
    void dispose() override;

    EffectObject* topView() const { return topView_.get(); }
    std::string className() const override { return "match3::CoverJewelSmallBoxObject"; }

protected:
    size_t slotCount() const override { return Slots; }
    int32_t slotOf(int32_t creationIndex) const override { return SlotOf(creationIndex); }
    const Slot& place(int32_t slot) const override { return Place(slot); }
    int32_t jewelLayer(int32_t slot) const override;
    int32_t shadowLayer(int32_t slot) const override;
    kestrel::DisplayTemplatePtr jewelPicture(const Color* color, int32_t slot) const override;
    kestrel::DisplayTemplatePtr shadowPicture(int32_t slot) const override;
    kestrel::DisplayTemplatePtr bandPicture(const Color* color) const override;
    JewelItem& record(size_t i) override { return jewels_[i]; }
    void buildLid(GameField& field, size_t count) override;
    void removeLid() override;

private:
    friend class kestrel::FreeList<CoverJewelSmallBoxObject>;
    CoverJewelSmallBoxObject() = default;
    ~CoverJewelSmallBoxObject() override = default;

    std::array<JewelSmallItem, Slots> jewels_;
    EffectHandle topView_;
};

}  // namespace match3
