#pragma once
// The big jewel box: 3x3 cells around its main piece, up to 9 jewels, its container at the
// main cell's centre. Each hit takes the last jewel out and shakes the box and the jewels
// left ("CoverJewel_shake_box"); the last jewel leaves without a shake. Pooled.

#include <array>
#include <cstdint>

#include "match3/game/field/tile/jewel/CoverJewelBoxObjectBase.h"
#include "match3/game/field/tile/jewel/JewelItem.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverJewelBoxObject final : public CoverJewelBoxObjectBase {
public:
    static constexpr int32_t Slots = 9;
    static constexpr std::array<int32_t, Slots> VisualIndexMapping{3, 5, 6, 7, 8, 9, 1, 4, 2};
    static constexpr const char* DestroyEffect = "CoverJewel_destroy";

    // The slot of the jewel made i-th.
    static int32_t SlotOf(int32_t creationIndex);
    static const Slot& Place(int32_t slot);

    static CoverJewelBoxObject* Make(CoverJewelBoxPiece& piece);

    void runDestroy() override;
    void destroyJewel() override;
    void recolor(const Color* newColor) override;
    EffectObject* extractDetachedJewel() override;
    void dispose() override;

    std::string className() const override { return "match3::CoverJewelBoxObject"; }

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

private:
    friend class kestrel::FreeList<CoverJewelBoxObject>;
    CoverJewelBoxObject() = default;
    ~CoverJewelBoxObject() override = default;

    std::array<JewelItem, Slots> jewels_;
};

}  // namespace match3
