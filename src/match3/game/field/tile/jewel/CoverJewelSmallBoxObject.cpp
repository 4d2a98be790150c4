/*
 * Supplies what is particular to the seven-slot box: where the jewels sit, their layers and
 * pictures, and when the lid comes and goes. Jewels are numbered in creation order, and SlotOf
 * turns that number into a slot. The four slots inside the box fill before the three on the lid,
 * so taking jewels out from the last one empties the lid first. buildLid, destroyJewel and
 * removeLid share topView_, the one record of the lid.
 */
#include "match3/game/field/tile/jewel/CoverJewelSmallBoxObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/jewel/JewelBoxView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CoverJewelSmallBoxObject>& Pool() {
    return kestrel::FreeList<CoverJewelSmallBoxObject>::Shared();
}

// Slots 0 to 2 sit on the lid: their y already has its lift.
constexpr CoverJewelBoxObjectBase::Slot Places[CoverJewelSmallBoxObject::Slots] = {
    {-0.25, -19, -6.25, -6, 0},
    {27.25, -43.5, 23.25, -37.75, 0},
    {-27.25, 5.25, -29.75, 9.75, 0},
    {-34, 23, -38, 46, 0},
    {47, 31, 41, 41, 0},
    {43, -53, 31, -45, -10},
    {-46, -49, -46, -40, 0},
};

constexpr bool OnTop(int32_t slot) {
    return slot < 3;
}

}  // namespace

// Reads the mapping backwards and turns its 1-based entries into slots from 0. Index 0 reads the
// last entry, 7, and gives slot 6; indices 0 to 3 give 6, 5, 4, 3, and 4 to 6 give the lid slots
// 0, 2, 1.
int32_t CoverJewelSmallBoxObject::SlotOf(int32_t creationIndex) {
    if (creationIndex < 0 || creationIndex >= Slots)
        throw kestrel::Error("a small jewel box has no jewel " + std::to_string(creationIndex));
    return VisualIndexMapping[static_cast<size_t>(Slots - 1 - creationIndex)] - 1;
}

const CoverJewelBoxObjectBase::Slot& CoverJewelSmallBoxObject::Place(int32_t slot) {
    if (slot < 0 || slot >= Slots)
        throw kestrel::Error("a small jewel box has no slot " + std::to_string(slot));
    return Places[slot];
}

CoverJewelSmallBoxObject* CoverJewelSmallBoxObject::Make(CoverJewelBoxPiece& piece) {
    JewelSmallBoxView* view = JewelSmallBoxView::Make();
    CoverJewelSmallBoxObject* box = Pool().Take();
    box->initializeTile(*view, 0);
    box->initializeBox(piece);
    // A box from the pool may still hold its last use, so its jewel records and the lid handle are
    // emptied here.
    for (JewelItem& item : box->jewels_)
        item.clear();
    box->topView_.reset();
    return box;
}

void CoverJewelSmallBoxObject::placeAtCellPosition(int32_t row, int32_t column) {
    placeAtBlockCentre(row, column);
}

int32_t CoverJewelSmallBoxObject::jewelLayer(int32_t slot) const {
    return OnTop(slot) ? SortLayer::CoverJewelTop : SortLayer::CoverJewel;
}

int32_t CoverJewelSmallBoxObject::shadowLayer(int32_t slot) const {
    return OnTop(slot) ? SortLayer::CoverJewelTopShadow : SortLayer::CoverJewelShadow;
}

void CoverJewelSmallBoxObject::buildLid(GameField& field, size_t count) {
    // The fifth jewel is the first to get a lid slot. A lid already there is kept, so a repeated
    // call hangs no second one.
    if (count <= 4 || topView_.get() != nullptr)
        return;
    const kestrel::DisplayTemplatePtr lid = orMissing(field.resources.coverJewelSmallBoxTop, "lid");
    // Without a template an empty display object is hung in the lid's place.
    topView_ = EffectHandle(hang(lid ? lid->createInstance() : kestrel::DisplayObject::Make(),
                                 SortLayer::CoverJewelBoxTop, 0, 0));
}

void CoverJewelSmallBoxObject::removeLid() {
    // Read before the reset, as the handle gives nothing after it.
    EffectObject* lid = topView_.get();
    topView_.reset();
    DropPart(lid);
}

kestrel::DisplayTemplatePtr CoverJewelSmallBoxObject::jewelPicture(const Color* color,
                                                                   int32_t slot) const {
    // The index is checked before the cast to size_t, which would turn -1 into a huge array index.
    // The slot is not checked here: callers must pass 0 to 6.
    if (field() == nullptr || color == nullptr || color->get_index() < 0 ||
        color->get_index() >= Color::Count)
        return nullptr;
    return field()->resources.coverJewelSmalls[static_cast<size_t>(color->get_index())]
                                              [static_cast<size_t>(slot)];
}

kestrel::DisplayTemplatePtr CoverJewelSmallBoxObject::shadowPicture(int32_t slot) const {
    return field() ? field()->resources.coverJewelSmallShadow[static_cast<size_t>(slot)] : nullptr;
}

kestrel::DisplayTemplatePtr CoverJewelSmallBoxObject::bandPicture(const Color* color) const {
    if (field() == nullptr || color == nullptr || color->get_index() < 0 ||
        color->get_index() >= Color::Count)
        return nullptr;
    return field()->resources.coverJewelSmallBands[static_cast<size_t>(color->get_index())];
}

void CoverJewelSmallBoxObject::destroyJewel() {
    // Taken out first, so that count_ below is what is left: going from five to four breaks the
    // lid, from seven to six only shakes it with the box.
    takeOutLast();
    EffectObject* lid = topView_.get();
    if (lid != nullptr && count_ <= 4) {
        // The lid goes with the last of its jewels.
        topView_.reset();
        // topView_ is already empty, so a later hit does not reach the lid while its last effect
        // plays.
        lid->detach();
        lid->setDeadFX(lid->runFX("CoverJewelSmall_top_destroy"));
        holdUntilLeaving(lid);
    } else if (lid != nullptr) {
        static const std::string ShakeWithTop = "CoverJewelSmall_shake_box_with_top";
        static const std::string ShakeTop = "CoverJewelSmall_shake_top";
        runFX(ShakeWithTop);
        lid->runFX(ShakeTop);
    } else {
        static const std::string Shake = "CoverJewelSmall_shake_box";
        runFX(Shake);
    }
    for (size_t i = 0; i < count_; ++i)
        jewels_[i].shake();
}

void CoverJewelSmallBoxObject::recolor(const Color* newColor) {
    recolorJewels(newColor);
}

void CoverJewelSmallBoxObject::runDestroy() {
    destroyBand();
    setDeadFX(runFX(DestroyEffect));
}

EffectObject* CoverJewelSmallBoxObject::extractDetachedJewel() {
    return takeDetached();
}

void CoverJewelSmallBoxObject::dispose() {
    DisposeInto(*this, piece_);
}

}  // namespace match3
