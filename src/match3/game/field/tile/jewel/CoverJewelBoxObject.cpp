/*
 * Supplies what is particular to the nine-slot box: where jewels sit, which slot each one gets,
 * and the pictures and layers used. The base class calls these answers while it builds the
 * contents, and the operations here combine the base's shared steps with the box's own effects.
 * Jewels are filled in by creation index and leave from the highest index down, so the slot
 * mapping also decides the order in which a box empties.
 */
#include "match3/game/field/tile/jewel/CoverJewelBoxObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/jewel/JewelBoxView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CoverJewelBoxObject>& Pool() {
    return kestrel::FreeList<CoverJewelBoxObject>::Shared();
}

// Indexed by the slot number SlotOf answers, not by creation index.
constexpr CoverJewelBoxObjectBase::Slot Places[CoverJewelBoxObject::Slots] = {
    {76, 1, 72, 30, 0},        {-45, -22, -46, -18, 0}, {38, -55, 34, -33, 0},
    {2, 76, -5, 85, 0},        {-86, 73, -96, 80, 0},   {90, 84, 81, 89, 0},
    {-22, -107, -27, -105, 0}, {-98, -97, -97, -87, 0}, {102, -89, 99, -74, 0},
};

}  // namespace

int32_t CoverJewelBoxObject::SlotOf(int32_t creationIndex) {
    if (creationIndex < 0 || creationIndex >= Slots)
        throw kestrel::Error("a big jewel box has no jewel " + std::to_string(creationIndex));
    // The mapping is read from its end and holds slots counted from 1. Jewel 0 reads entry 8,
    // which is 2, and gets slot 1; jewel 8 reads entry 0, which is 3, and gets slot 2. Since the
    // last jewel made leaves first, a full box empties in the mapping's written order, and a box
    // of three empties its last three entries: slots 0, 3, 1.
    return VisualIndexMapping[static_cast<size_t>(Slots - 1 - creationIndex)] - 1;
}

const CoverJewelBoxObjectBase::Slot& CoverJewelBoxObject::Place(int32_t slot) {
    if (slot < 0 || slot >= Slots)
        throw kestrel::Error("a big jewel box has no slot " + std::to_string(slot));
    return Places[slot];
}

CoverJewelBoxObject* CoverJewelBoxObject::Make(CoverJewelBoxPiece& piece) {
    JewelBoxView* view = JewelBoxView::Make();
    CoverJewelBoxObject* box = Pool().Take();
    box->initializeTile(*view, 0);
    box->initializeBox(piece);
    // initializeBox resets the count but not the records, which live in this class and may be left
    // from the box's earlier use.
    for (JewelItem& item : box->jewels_)
        item.clear();
    return box;
}

int32_t CoverJewelBoxObject::jewelLayer(int32_t) const {
    return SortLayer::CoverJewel;
}

int32_t CoverJewelBoxObject::shadowLayer(int32_t) const {
    return SortLayer::CoverJewelShadow;
}

kestrel::DisplayTemplatePtr CoverJewelBoxObject::jewelPicture(const Color* color,
                                                              int32_t slot) const {
    // The colour index is checked here because it indexes the resource array; the slot is not, and
    // must come from SlotOf. A null answer makes orMissing put the missing-object picture in while
    // the box is on a field.
    if (field() == nullptr || color == nullptr || color->get_index() < 0 ||
        color->get_index() >= Color::Count)
        return nullptr;
    return field()
        ->resources.coverJewels[static_cast<size_t>(color->get_index())][static_cast<size_t>(slot)];
}

kestrel::DisplayTemplatePtr CoverJewelBoxObject::shadowPicture(int32_t slot) const {
    return field() ? field()->resources.coverJewelShadow[static_cast<size_t>(slot)] : nullptr;
}

kestrel::DisplayTemplatePtr CoverJewelBoxObject::bandPicture(const Color* color) const {
    if (field() == nullptr || color == nullptr || color->get_index() < 0 ||
        color->get_index() >= Color::Count)
        return nullptr;
    return field()->resources.coverJewelBands[static_cast<size_t>(color->get_index())];
}

void CoverJewelBoxObject::destroyJewel() {
    // This lowers count_, so the test and the loop below see the jewels that remain: a hit on
    // three jewels shakes two. A hit on an empty box also ends at the test.
    takeOutLast();
    // The last jewel leaves without a shake.
    if (count_ == 0)
        return;
    static const std::string Shake = "CoverJewel_shake_box";
    runFX(Shake);
    for (size_t i = 0; i < count_; ++i)
        jewels_[i].shake();
}

void CoverJewelBoxObject::recolor(const Color* newColor) {
    recolorJewels(newColor);
}

void CoverJewelBoxObject::runDestroy() {
    // The band is detached first and leaves with its own effect, apart from the one the box plays.
    destroyBand();
    setDeadFX(runFX(DestroyEffect));
}

EffectObject* CoverJewelBoxObject::extractDetachedJewel() {
    return takeDetached();
}

void CoverJewelBoxObject::dispose() {
    DisposeInto(*this, piece_);
}

}  // namespace match3
