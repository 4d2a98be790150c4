/*
 * Draws one single-cell blocker from pooled views. Make fixes the sort layer from the view type
 * and resets the recycled view, updateTile ties it to a cell through the seed, and doOwnRender
 * then picks the picture from type, level and seed. Bounds and honey leave the common path: bounds
 * draw through renderBounds, and honey may add a bee. A successful nudge creates the waking bee,
 * updateCellLayerView advances it until it is dead, and dispose ends one that is still running.
 */
#include "match3/game/field/cover/CoverViewBlocker.h"

#include <string>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/MathExt.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// A live view may hold its waking bee.
kestrel::FreeList<CoverViewBlocker>& Pool() {
    return kestrel::FreeList<CoverViewBlocker>::Shared();
}

// The bounds' second chain: one matrix for every view.
const kestrel::Matrix2D& Mirror() {
    static const kestrel::Matrix2D mirror = kestrel::Matrix2D::Scale(-1, 1);
    return mirror;
}

// A picture that is null is skipped, so callers can pass optional resources unchecked.
void Draw(kestrel::Render2D& render, kestrel::DisplayObject* shown) {
    if (shown != nullptr)
        render.render(shown);
}

}  // namespace

int32_t CoverViewBlocker::LayerOf(int32_t kind) {
    switch (kind) {
        case TYPE_STONE:
            return SortLayer::CoverStone;
        case TYPE_BOUND:
            return SortLayer::CoverBound;
        case TYPE_HONEY:
            return SortLayer::CoverHoney;
        case TYPE_FROZEN:
            return SortLayer::CoverFrozen;
        case TYPE_FIZZPURPLE:
            return SortLayer::CoverFizzPurple;
        case TYPE_FIZZBLUE:
            return SortLayer::CoverFizzBlue;
        case TYPE_GUM:
            return SortLayer::CoverGum;
        case TYPE_REDBUTTERFLY:
        case TYPE_VIOLETBUTTERFLY:
            return SortLayer::CoverButterfly;
        case TYPE_STATUE:
            return SortLayer::CoverStatue;
        default:
            throw kestrel::Error("unknown blocker view kind " + std::to_string(kind));
    }
}

// The mask clears the sign bit of the hash. A negative seed would make the modulo in VariantOf
// negative, and the result is used as an index.
int32_t CoverViewBlocker::SeedOf(int32_t row, int32_t column) {
    return kestrel::MathExt::Mix(row, column, SeedSalt) & 2147483647;
}

// For n above 0 the result lies in 0 to n - 1: seed 7 with 3 pictures gives 7 % 3 = 1.
int32_t CoverViewBlocker::VariantOf(int32_t seed, int32_t n) {
    // A level without pictures has no variant: tested before the modulo.
    return n <= 0 ? -1 : seed % n;
}

// LayerOf runs before the pool is touched, so a refused kind takes no view. Every field is set
// again because a view from the pool may have been used before; the seed stays 0 until updateTile
// or clone sets it.
CoverViewBlocker* CoverViewBlocker::Make(int32_t kind, int32_t level, bool bee) {
    const int32_t layer = LayerOf(kind);
    CoverViewBlocker* view = Pool().Take();
    view->initializeTileView(layer);
    view->kind_ = kind;
    view->level_ = level;
    view->bee_ = bee;
    view->seed_ = 0;
    view->pickup_ = false;
    view->cellContents_ = false;
    view->overlay = false;
    view->wakingBee_.reset();
    return view;
}

// Unlike LayerOf, an unknown kind is answered with null, which doOwnRender treats as a family of
// zero levels and so draws the missing object.
const CoverObjectResources* CoverViewBlocker::FamilyOf(const GameField& field, int32_t kind) {
    const GameFieldResources& r = field.resources;
    switch (kind) {
        case TYPE_STONE:
            return &r.coverStone;
        case TYPE_BOUND:
            return &r.coverBounds;
        case TYPE_HONEY:
            return &r.coverHoney;
        case TYPE_FROZEN:
            return &r.coverFrozen;
        case TYPE_FIZZPURPLE:
            return &r.coverFizzPurple;
        case TYPE_FIZZBLUE:
            return &r.coverFizzBlue;
        case TYPE_GUM:
            return &r.coverGum;
        case TYPE_REDBUTTERFLY:
            return &r.coverRedButterfly;
        case TYPE_VIOLETBUTTERFLY:
            return &r.coverVioletButterfly;
        case TYPE_STATUE:
            return &r.coverStatue;
        default:
            return nullptr;
    }
}

void CoverViewBlocker::updateTile(GameField& field, int32_t row, int32_t column) {
    seed_ = SeedOf(row, column);
    // A field without an engine (a view shown on its own) has no cell contents.
    const EngineCell* cell = field.engine ? field.engine->field().getAnyCell(row, column) : nullptr;
    // Only doOwnRender reads this, for a honey without a bee at level 1. It is a snapshot that
    // changes with the next updateTile, not when the cell does.
    cellContents_ = cell != nullptr && (cell->currentChip != nullptr || cell->tiles.hasAny());
}

void CoverViewBlocker::updateCellLayerView(GameField&, double dt) {
    if (!wakingBee_)
        return;
    // The cast holds because nudge keeps a waking bee only after its dynamic_cast to this type
    // succeeds.
    auto* bee = static_cast<kestrel::ParticleEffectObject*>(wakingBee_.get());
    bee->updateSystems(dt);
    if (bee->isDead())
        endWakingBee();
}

// Returns the delay constant when a bee wakes and 0 otherwise. A bee already awake refuses the
// nudge, so a running effect is never replaced.
double CoverViewBlocker::nudge(GameField& field) {
    if (kind_ != TYPE_HONEY || !bee_ || level_ != 0 || wakingBee_)
        return 0;
    const GameConstants& constants = field.constants;
    // The chance is compared with a uniform draw: at 0.25, a draw of 0.1 wakes the bee and 0.6
    // does not. Blockers that cannot wake a bee return earlier and use up no random number.
    if (!(kestrel::platform::Platform::random().uniform() < constants.HoneyBeeActiveChance))
        return 0;
    // Without the effect no bee wakes: the nudge answers 0 rather than raising mid-frame.
    if (!field.resources.honeybee_active)
        return 0;
    // The instance is stored before its type is tested, so that endWakingBee can dispose of one
    // that is not a particle effect.
    wakingBee_ = field.resources.honeybee_active->createInstance();
    if (auto* bee = dynamic_cast<kestrel::ParticleEffectObject*>(wakingBee_.get())) {
        bee->updateSystems(0);
    } else {
        endWakingBee();
        return 0;
    }
    return constants.HoneyBeeActiveDelay;
}

// Level 0 draws the picture once, level 1 adds its mirror image. Both use the first level's
// pictures, or the missing object when the family has no levels.
void CoverViewBlocker::renderBounds(const GameField& field, kestrel::Render2D& render) const {
    const CoverObjectResources& family = field.resources.coverBounds;
    kestrel::DisplayObject* shown = field.resources.missingObject.get();
    if (!family.views.empty()) {
        const auto& variants = family.views.front();
        shown =
            variants[static_cast<size_t>(VariantOf(seed_, static_cast<int32_t>(variants.size())))]
                .get();
    }
    // With the pickup flag set at level 1 the plain side is left out and only the mirrored one
    // remains; at level 0 the flag changes nothing.
    if (!(pickup_ && level_ == 1))
        Draw(render, shown);
    if (level_ == 1) {
        // The mirror turns x into -x, and the pop must follow so that later drawing is not flipped
        // too.
        render.pushMatrix(Mirror());
        Draw(render, shown);
        render.popMatrix();
    }
}

// At level 0 the waking bee takes the place of the still picture, which returns once the effect
// has ended. Levels other than 0 and 1 show no bee.
void CoverViewBlocker::renderBee(const GameField& field, kestrel::Render2D& render) const {
    if (level_ == 0) {
        if (wakingBee_) {
            kestrel::DisplayObject& bee = *wakingBee_;
            render.prerender(&bee);
            render.render(&bee);
        } else {
            Draw(render, field.resources.honeybee_1.get());
        }
    } else if (level_ == 1) {
        Draw(render, field.resources.honeybee_2.get());
    }
}

void CoverViewBlocker::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const GameFieldResources& r = field->resources;
    if (kind_ == TYPE_BOUND) {
        renderBounds(*field, render);
        return;
    }
    // The special picture replaces the family's one entirely, and only while the cell held neither
    // chip nor tile at the last updateTile.
    if (kind_ == TYPE_HONEY && !bee_ && level_ == 1 && !cellContents_) {
        Draw(render, r.coverHoneyAny.get());
        return;
    }
    // The overlays are drawn before the family picture, so they lie beneath it.
    if (overlay && kind_ == TYPE_REDBUTTERFLY)
        Draw(render, r.coverRedButterflyOverlay.get());
    if (overlay && kind_ == TYPE_VIOLETBUTTERFLY)
        Draw(render, r.coverVioletButterflyOverlay.get());
    const CoverObjectResources* family = FamilyOf(*field, kind_);
    const int32_t levels = family != nullptr ? static_cast<int32_t>(family->views.size()) : 0;
    // Tested before level_ becomes an unsigned index. A family with 3 levels accepts 0 to 2; level
    // 3 or -1 draws the missing object and returns, so no bee is drawn either.
    if (level_ < 0 || level_ >= levels) {
        Draw(render, r.missingObject.get());
        return;
    }
    const auto& variants = family->views[static_cast<size_t>(level_)];
    Draw(render,
         variants[static_cast<size_t>(VariantOf(seed_, static_cast<int32_t>(variants.size())))]
             .get());
    if (kind_ == TYPE_HONEY && bee_)
        renderBee(*field, render);
}

// Make leaves the seed at 0, so it is copied here to keep the same variant. A waking bee stays
// with the original, as each view disposes of its own.
ObjectView* CoverViewBlocker::clone() const {
    CoverViewBlocker* copy = Make(kind_, level_, bee_);
    copy->seed_ = seed_;
    return copy;
}

// Does nothing when no bee is awake, so callers need not test first.
void CoverViewBlocker::endWakingBee() {
    if (kestrel::DisplayObjectRef bee = std::move(wakingBee_))
        bee->dispose();
}

// The live test comes before any change, so a refused second call leaves the pool as it was.
// Giving the view back is the last step, since the pool may then hand it out again.
void CoverViewBlocker::dispose() {
    if (!kestrel::FreeList<CoverViewBlocker>::isLive(this))
        throw kestrel::Error("double free");
    endWakingBee();
    destroy();
    Pool().Give(this);
}

}  // namespace match3
