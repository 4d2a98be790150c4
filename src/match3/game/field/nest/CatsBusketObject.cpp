/*
 * Builds a basket out of separate effect objects and keeps a pointer to each while listening for
 * its disposal. Joining a field creates the parts and cats; a hit moves a cat from cats_ to
 * hiddenCats_ and appends a record to scoreCats_, with a flying cat where one can be made.
 * destroyCatVisit then selects a record by position, and the getters and extract_detached_cat read
 * that selection, so it has to be called before them. Leaving the field or being destroyed drops
 * the parts, but flying cats are only released from watching.
 */
#include "match3/game/field/nest/CatsBusketObject.h"

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/nest/CatsBusketView.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CatsBusketObject>& Pool() {
    return kestrel::FreeList<CatsBusketObject>::Shared();
}

// The exact index of the colour a cat of the slot shows, or -1 when it shows none.
int32_t CatIndex(const EngineColor* color) {
    if (color == nullptr || color->index < 0 || color->visualColor == nullptr ||
        !color->visualColor->is_exact())
        return -1;
    return color->visualColor->exact_index();
}

void Mirror(EffectObject& cat) {
    // Flips the sign of the present base scale, so a second call would undo the first; each
    // mirrored cat gets exactly one call, right after it is created.
    auto& scaleX = cat.containerTransform()->scaleX;
    scaleX.setBase(-scaleX.base());
}

// The slot's place in the basket's container.
void PlaceInSlot(EffectObject& cat, int32_t slot) {
    const auto& offset = CatsBusketObject::catsOffsets[static_cast<size_t>(slot)];
    cat.containerTransform()->x.setBase(offset.x);
    cat.containerTransform()->y.setBase(offset.y);
}

}  // namespace

CatsBusketObject* CatsBusketObject::Make(CoverCatsBusket& cover) {
    CatsBusketView* view = CatsBusketView::Make();
    CatsBusketObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    // Objects come from a pool and may have served another basket, so the fields are set here
    // rather than left to their initializers.
    object->cats_.fill(nullptr);
    object->shadow_ = object->fence_ = object->front_ = nullptr;
    object->hiddenCats_.clear();
    object->scoreCats_.clear();
    object->currentDestroyedCat_ = -1;
    object->delayTimer_ = 0;
    object->isPrerendered_ = false;
    object->reduced_ = false;
    return object;
}

EffectObject* CatsBusketObject::part(GameField& field,
                                     const FieldResourceCatalogue::Template& effect, int32_t layer,
                                     int32_t mode) {
    // A missing template gives null, which is why shadow_ is tested before each use.
    if (!effect)
        return nullptr;
    EffectObject* object = watched(field.createEffect(effect, layer));
    object->attachToObject(*this, mode);
    return object;
}

EffectObject* CatsBusketObject::watched(EffectObject* object) {
    if (object != nullptr)
        object->listen(*this);
    return object;
}

void CatsBusketObject::onDisposed(FieldObject& object) {
    auto forget = [&object](EffectObject*& held) {
        // Pointers are set to null and no entry is erased: currentDestroyedCat_ is an index into
        // scoreCats_, and erasing a record would shift the ones after it.
        if (held != nullptr && static_cast<FieldObject*>(held) == &object)
            held = nullptr;
    };
    forget(shadow_);
    forget(fence_);
    forget(front_);
    for (EffectObject*& cat : cats_)
        forget(cat);
    for (EffectObject*& cat : hiddenCats_)
        forget(cat);
    for (ScoreCat& record : scoreCats_)
        forget(record.detached_cat);
    CellLayerObject::onDisposed(object);
}

void CatsBusketObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    const GameFieldResources& resources = field.resources;
    shadow_ = part(field, resources.coverCatsBusketShadow, SortLayer::CoverCatBusketShadow,
                   BaseFieldObject::ATTACH_TO_VIEW);
    for (int32_t i = 0; i < SlotCount; ++i) {
        // With four slots this is true at i = 2, so the fence is made after cats 0 and 1 and
        // before cats 2 and 3. Cats, fence and front share one sort layer, so their order here is
        // the order of creation.
        if (i == SlotCount / 2)
            fence_ = part(field, resources.coverCatsBusketFence, SortLayer::CoverCatBusket,
                          BaseFieldObject::ATTACH_TO_VIEW);
        const int32_t index = cover_ ? CatIndex(cover_->colorAt(i)) : -1;
        // A slot without an exact colour, or whose colour has no template, stays null in cats_;
        // the loops over cats_ therefore test each entry.
        if (index < 0 || !resources.coverCatsForBusket[static_cast<size_t>(index)])
            continue;
        // Watched: an effect may end a cat while the basket still shows it.
        EffectObject* cat = watched(field.createEffect(
            resources.coverCatsForBusket[static_cast<size_t>(index)], SortLayer::CoverCatBusket));
        if (Mirrored(i))
            Mirror(*cat);
        PlaceInSlot(*cat, i);
        cat->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
        cats_[static_cast<size_t>(i)] = cat;
    }
    front_ = part(field, resources.coverCatsBusketFront, SortLayer::CoverCatBusket,
                  BaseFieldObject::ATTACH_TO_VIEW);
}

void CatsBusketObject::dropParts() {
    GameField* shown = field();
    auto drop = [this, shown](EffectObject*& object) {
        EffectObject* held = object;
        if (held == nullptr)
            return;
        // The held pointer is cleared and the listener removed first, so that the removal below
        // does not come back into onDisposed while the lists are being walked.
        object = nullptr;
        held->unlisten(*this);
        // An effect the field still has must leave through the field; one that it does not have,
        // or a basket on no field, is disposed of directly.
        if (shown != nullptr && shown->hasObject(*held))
            shown->removeObject(*held);
        else
            held->dispose();
    };
    drop(shadow_);
    drop(fence_);
    drop(front_);
    for (EffectObject*& cat : cats_)
        drop(cat);
    for (EffectObject*& cat : hiddenCats_)
        drop(cat);
    hiddenCats_.clear();
    forgetFlyingCats();
}

void CatsBusketObject::forgetFlyingCats() {
    // Flying cats live on by their own effect; they are only no longer watched.
    for (ScoreCat& record : scoreCats_)
        if (record.detached_cat != nullptr)
            record.detached_cat->unlisten(*this);
    scoreCats_.clear();
    currentDestroyedCat_ = -1;
}

void CatsBusketObject::onRemovedFromField() {
    dropParts();
    CellLayerObject::onRemovedFromField();
}

void CatsBusketObject::prerender() {
    isPrerendered_ = true;
    CellLayerObject::prerender();
}

void CatsBusketObject::destroy() {
    // Harmless after onRemovedFromField has already dropped the parts: the pointers are null and
    // the lists empty by then.
    dropParts();
    CellLayerObject::destroy();
}

void CatsBusketObject::dispose() {
    if (!kestrel::FreeList<CatsBusketObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    // Last, because the pool may hand the object out again once it has it back.
    Pool().Give(this);
}

void CatsBusketObject::updateTile(int32_t row, int32_t column) {
    GameField* shown = field();
    const EngineCell* cell = shown ? shown->cells().getVisibleCell(row, column) : nullptr;
    // Without a visible cell the basket keeps its present size, and reduced_ is left alone.
    if (cell != nullptr) {
        const Cover* honey = cell->covers.find(CoverLayer::Honey);
        const bool reduced = honey != nullptr && !honey->isDestroyed();
        // The effects run only on a change, so repeated updates under the same honey do not
        // restart ScaleDown.
        if (reduced != reduced_) {
            if (reduced) {
                kestrel::FXWrap* fx = runFXWithContainer("ScaleDown");
                // Not drawn yet: it shows shrunk from its first drawing.
                if (fx != nullptr && !isPrerendered_)
                    fx->finishInList();
            } else {
                runFXWithContainer("ScaleUp");
            }
            reduced_ = reduced;
        }
    }
    CellLayerObject::updateTile(row, column);
}

void CatsBusketObject::shake_cats() {
    if (shadow_ != nullptr)
        shadow_->runFX("ShortShadowHold");
    runFXWithObject("BusketShake", *this);
    for (EffectObject* cat : cats_)
        if (cat != nullptr)
            cat->runFX("CatSmallJumps");
}

void CatsBusketObject::destroyCatsAtIndices(CoverCatsBusket& cover,
                                            const std::vector<int32_t>& hitSlots) {
    GameField* shown = field();
    // Counts on across all the hits. With four cats and hits 1 and 2, the first pass gives cats 0,
    // 2 and 3 the numbers 0, 1 and 2, and the second gives cats 0 and 3 the numbers 3 and 4.
    int32_t jump = 0;
    bool anyLeft = false;
    for (const int32_t hit : hitSlots) {
        // Level data may name a slot the basket does not have.
        if (hit < 0 || hit >= SlotCount)
            continue;
        for (int32_t s = 0; s < SlotCount; ++s) {
            if (s == hit) {
                const EngineColor* color = cover.colorAt(hit);
                const int32_t index = CatIndex(color);
                EffectObject* flying = nullptr;
                EffectObject* sitting = cats_[static_cast<size_t>(hit)];
                // One branch is a temporary, so the whole expression yields a temporary, which the
                // const reference keeps alive to the end of the block. An empty template also
                // covers the case of no field, so shown needs no test of its own below.
                const auto& flyTemplate =
                    shown != nullptr && index >= 0
                        ? shown->resources.coverCatsForFly[static_cast<size_t>(index)]
                        : FieldResourceCatalogue::Template();
                if (sitting != nullptr) {
                    sitting->detach();
                    sitting->runFX("HideObject");
                    // Kept in this list so that dropParts still finds the cat once its slot is
                    // cleared.
                    hiddenCats_.push_back(sitting);
                }
                // Only a cat that sat in the slot flies out of it.
                if (sitting != nullptr && flyTemplate) {
                    flying = watched(shown->createEffect(flyTemplate, SortLayer::CoverCatBusket));
                    if (Mirrored(hit))
                        Mirror(*flying);
                    PlaceInSlot(*flying, hit);
                    flying->putAfter(*sitting);
                    flying->attachToObject(*this, BaseFieldObject::SNAP_TO_CONTAINER);
                    // A flying cat no pickup takes goes when its removal ends.
                    flying->onEngineDropsRef();
                    // When the removal effect cannot be started there is no end to wait for, so
                    // the cat may be removed at once.
                    if (kestrel::FXWrap* fx =
                            flying->runFXWithContainerAndNumber("CatRemove", delayTimer_))
                        flying->setDeadFX(fx);
                    else
                        flying->allowRemove();
                }
                // Added even when flying is null, to keep positions in step with the visits. Hits
                // 1 and 1 give two records, the second without a cat. Records pile up over calls
                // until removeDetachedCats empties the list, so position 0 means the oldest one
                // still held.
                scoreCats_.push_back(ScoreCat{flying, color, Mirrored(hit)});
                cats_[static_cast<size_t>(hit)] = nullptr;
            }
            // The hit slot was set to null just above, so the cat that was hit does not jump with
            // the rest.
            if (EffectObject* cat = cats_[static_cast<size_t>(s)]) {
                anyLeft = true;
                cat->runFXWithNumber("CatJumps", jump);
                ++jump;
            }
        }
        runFXWithFlag("CatOutBusket", !anyLeft);
        if (shadow_ != nullptr)
            shadow_->runFX("ShadowHold");
    }
}

void CatsBusketObject::destroyCatVisit(CoverCatsBusket&, int32_t position) {
    // Stored unchecked; the readers below test the range each time, so -1 or a position past the
    // last record selects nothing.
    currentDestroyedCat_ = position;
}

const EngineColor* CatsBusketObject::detache_cat_color() const {
    if (currentDestroyedCat_ < 0 || currentDestroyedCat_ >= static_cast<int32_t>(scoreCats_.size()))
        return nullptr;
    return scoreCats_[static_cast<size_t>(currentDestroyedCat_)].detached_cat_color;
}

bool CatsBusketObject::cat_mirrored() const {
    if (currentDestroyedCat_ < 0 || currentDestroyedCat_ >= static_cast<int32_t>(scoreCats_.size()))
        return false;
    return scoreCats_[static_cast<size_t>(currentDestroyedCat_)].detached_cat_mirrored;
}

EffectObject* CatsBusketObject::extract_detached_cat() {
    if (currentDestroyedCat_ < 0 || currentDestroyedCat_ >= static_cast<int32_t>(scoreCats_.size()))
        return nullptr;
    EffectObject* cat = scoreCats_[static_cast<size_t>(currentDestroyedCat_)].detached_cat;
    scoreCats_[static_cast<size_t>(currentDestroyedCat_)].detached_cat = nullptr;
    // From here on the basket neither hears of the cat's disposal nor touches it in
    // forgetFlyingCats. The record itself stays, so its colour and mirrored flag can still be
    // read.
    if (cat != nullptr)
        cat->unlisten(*this);
    return cat;
}

}  // namespace match3
