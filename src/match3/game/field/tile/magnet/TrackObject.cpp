/*
 * Shows a track piece through two pooled views: the tile with its open ends, and a glow above
 * them. The base class gets the tile view, while TrackObject itself adds, updates, positions and
 * disposes of the glow view. Whether an end is open comes from two pairs of flags, one recomputed
 * from the engine's neighbouring cells and one latched by consumed(); applyFlags() joins them into
 * the tile view. Drawing reads only the view's copy, so a flag changed without applyFlags() stays
 * unseen.
 */
#include "match3/game/field/tile/magnet/TrackObject.h"

#include <cmath>
#include <numbers>

#include "data/Value.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

void DrawInstance(kestrel::Render2D& render, kestrel::DisplayObject& shown) {
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

// In radians, with rows counted downwards: right 0, bottom pi/2, left pi, top -pi/2.
double SideAngle(const Side& side) {
    return std::atan2(static_cast<double>(side.offsetRow), static_cast<double>(side.offsetColumn));
}

// The track cover of an engine cell of the active frame, or null; a cell that is missing or
// outside the frame is null too (see HasActiveCell).
EngineCell* ActiveNeighbour(GameField& field, int32_t row, int32_t column, const Side& side) {
    Match3Engine* engine = field.engine.get();
    if (!engine)
        return nullptr;
    return engine->field().getActiveCell(row + side.offsetRow, column + side.offsetColumn);
}

// Accepts a null cell, so the result of ActiveNeighbour can be passed straight in. Null then means
// either no cell or no track; a caller that must tell them apart checks the cell itself.
CoverTrack* TrackIn(const EngineCell* cell) {
    return cell ? dynamic_cast<CoverTrack*>(cell->covers.find(CoverLayer::Track)) : nullptr;
}

}  // namespace

TrackView* TrackView::Make(const Side* side1, const Side* side2) {
    TrackView* view = kestrel::FreeList<TrackView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverTrack);
    view->side1_ = side1;
    view->side2_ = side2;
    // A pooled view may have shown open ends in its last use, and dispose() does not close them.
    view->side1Open = false;
    view->side2Open = false;
    return view;
}

void TrackView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field || !side1_ || !side2_)
        return;
    const MagnetResources& pictures = field->resources.magnets;
    // The order of the sides does not matter: right and left give 1 + 4 = 5 either way.
    const int32_t mask = Mask(*side1_, *side2_);
    // Equal sides give a mask past the table: no tile.
    if (mask < MagnetResources::TrackMaskCount)
        if (kestrel::DisplayObject* tile = pictures.trackTiles[static_cast<size_t>(mask)].get())
            render.render(tile);
    kestrel::DisplayObject* open = pictures.trackOpenSide.get();
    if (!open)
        return;
    const double cellSize = field->constants.CellSize;
    for (int32_t i = 0; i < 2; ++i) {
        const Side& side = i == 0 ? *side1_ : *side2_;
        if (!(i == 0 ? side1Open : side2Open))
            continue;
        kestrel::Matrix2D end;
        // For the bottom side this is a turn of pi/2 and a shift of (0, cellSize), which puts the
        // end in the next cell, pointing away from the piece.
        end.rotate(SideAngle(side));
        end.translate(side.offsetColumn * cellSize, side.offsetRow * cellSize);
        render.pushMatrix(end);
        render.render(open);
        render.popMatrix();
    }
}

ObjectView* TrackView::clone() const {
    // Make closes both ends, so the flags have to be copied separately.
    TrackView* copy = Make(side1_, side2_);
    copy->side1Open = side1Open;
    copy->side2Open = side2Open;
    return copy;
}

void TrackView::dispose() {
    if (!kestrel::FreeList<TrackView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<TrackView>::Shared().Give(this);
}

TrackEffectView* TrackEffectView::Make(const Side* side1, const Side* side2) {
    TrackEffectView* view = kestrel::FreeList<TrackEffectView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverTrackEffect);
    view->side1_ = side1;
    view->side2_ = side2;
    view->idleEffect_.reset();
    return view;
}

bool TrackEffectView::Straight(const Side& side1, const Side& side2) {
    return side1.offsetRow == -side2.offsetRow && side1.offsetColumn == -side2.offsetColumn;
}

double TrackEffectView::Angle(const Side& side1, const Side& side2) {
    const double along = SideAngle(side1);
    if (Straight(side1, side2))
        return along;
    // Both orders of a corner give the same turn. Left then bottom: pi + pi, and (1 + 1) % 4 = 2
    // is left's index, so it stays 2pi. Bottom then left: pi/2 + pi, and (2 + 1) % 4 = 3 is not
    // bottom's 1, so pi/2 is added, again 2pi.
    double angle = along + std::numbers::pi;
    if ((side2.straightIndex() + 1) % 4 != side1.straightIndex())
        angle += std::numbers::pi / 2;
    return angle;
}

void TrackEffectView::updateCellLayerView(GameField& field, double dt) {
    // Runs until an instance exists, so the random head start is given once per instance; a
    // missing resource or a failed creation is tried again on the next update.
    if (!idleEffect_) {
        if (!side1_ || !side2_)
            return;
        const MagnetResources& pictures = field.resources.magnets;
        const auto& made =
            Straight(*side1_, *side2_) ? pictures.trackStraightEffect : pictures.trackTurnEffect;
        if (!made)
            return;
        idleEffect_ = made->createInstance();
        if (!idleEffect_)
            return;
        // Pieces side by side do not glow in step.
        idleEffect_->update(kestrel::platform::Platform::random().uniform() * 3);
    }
    idleEffect_->update(dt / 3);
}

void TrackEffectView::doOwnRender(GameField*, kestrel::Render2D& render) {
    if (!idleEffect_ || !side1_ || !side2_)
        return;
    kestrel::Matrix2D turn;
    turn.rotate(Angle(*side1_, *side2_));
    render.pushMatrix(turn);
    DrawInstance(render, *idleEffect_);
    render.popMatrix();
}

ObjectView* TrackEffectView::clone() const {
    // The copy starts without a glow instance and makes its own on its first update, with its own
    // random start.
    return Make(side1_, side2_);
}

void TrackEffectView::destroy() {
    if (kestrel::DisplayObjectRef glow = std::move(idleEffect_))
        glow->dispose();
    CellLayerView::destroy();
}

void TrackEffectView::dispose() {
    if (!kestrel::FreeList<TrackEffectView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<TrackEffectView>::Shared().Give(this);
}

TrackObject* TrackObject::Make(CoverTrack& track) {
    if (!track.side1 || !track.side2 || !track.side1->straight || !track.side2->straight)
        throw kestrel::Error("a track without two straight sides");
    if (track.side1 == track.side2)
        kestrel::Log.warning(
            "field", "A track piece joins $(side) twice: its mask $(mask) has no tile",
            kestrel::Record{{"side", std::string(track.side1->id)},
                            {"mask", TrackView::Mask(*track.side1, *track.side2)}});
    // Three pooled objects are taken one after another; if a later step throws, those already held
    // go back before the exception passes on.
    TrackView* view = TrackView::Make(track.side1, track.side2);
    TrackEffectView* effect = nullptr;
    try {
        effect = TrackEffectView::Make(track.side1, track.side2);
    } catch (...) {
        view->dispose();
        throw;
    }
    TrackObject* object = nullptr;
    try {
        object = kestrel::FreeList<TrackObject>::Shared().Take();
    } catch (...) {
        effect->dispose();
        view->dispose();
        throw;
    }
    object->initializeTile(*view, 0);
    object->track_ = &track;
    object->side1_ = track.side1;
    object->side2_ = track.side2;
    object->side1Open_ = object->side2Open_ = false;
    object->forceSide1Open_ = object->forceSide2Open_ = false;
    // initializeTile got only the tile view, so releasing this one is up to destroy().
    object->effectView_ = effect;
    return object;
}

TrackView* TrackObject::trackView() const {
    return static_cast<TrackView*>(view());
}

void TrackObject::applyFlags() {
    if (TrackView* shown = trackView()) {
        // A latched end wins over a recomputed one, so a later updateOpenEnds() cannot close it.
        shown->side1Open = side1Open_ || forceSide1Open_;
        shown->side2Open = side2Open_ || forceSide2Open_;
    }
}

void TrackObject::updateOpenEnds() {
    GameField* owner = field();
    if (!owner || !side1_ || !side2_)
        return;
    // A missing neighbour is not the same as one without a track: at the edge of the frame the end
    // stays closed.
    const auto open = [&](const Side& side) {
        const EngineCell* next = ActiveNeighbour(*owner, row(), column(), side);
        return next != nullptr && TrackIn(next) == nullptr;
    };
    side1Open_ = open(*side1_);
    side2Open_ = open(*side2_);
    applyFlags();
}

void TrackObject::updateTile(int32_t row, int32_t column) {
    CellLayerObject::updateTile(row, column);
    updateOpenEnds();
}

void TrackObject::consumed(FieldObject&, FieldObject&, const Side& newSide) {
    GameField* owner = field();
    if (!owner)
        return;
    // With newSide right, the piece one column on is looked up, back is left, and whichever of its
    // sides is left gets latched. Its own check would keep that end closed for as long as this
    // cell still holds a track.
    CoverTrack* next = TrackIn(ActiveNeighbour(*owner, row(), column(), newSide));
    if (!next)
        return;
    auto* object =
        dynamic_cast<TrackObject*>(owner->cells().getObjectMapping(static_cast<Cover&>(*next)));
    if (!object)
        return;
    const Side& back = Side::Opposite(newSide);
    // Sides compare by address. A next piece with no side towards this one is left as it is.
    if (object->side1_ == &back)
        object->forceSide1Open_ = true;
    else if (object->side2_ == &back)
        object->forceSide2Open_ = true;
    else
        return;
    object->applyFlags();
}

void TrackObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    if (effectView_) {
        // The glow view shares the piece's token, and has it before the container receives the
        // view.
        effectView_->setToken(orderToken());
        field.viewContainer.addView(*effectView_);
    }
}

void TrackObject::onRemovedFromField() {
    if (GameField* owner = field(); owner && effectView_)
        owner->viewContainer.removeView(*effectView_);
    CellLayerObject::onRemovedFromField();
}

void TrackObject::onOrderTokenChanged(OrderToken* token) {
    CellLayerObject::onOrderTokenChanged(token);
    if (effectView_)
        effectView_->setToken(token);
}

void TrackObject::update(double dt) {
    if (GameField* owner = field(); owner && effectView_)
        effectView_->updateCellLayerView(*owner, dt);
    CellLayerObject::update(dt);
}

void TrackObject::prerender() {
    // The glow view takes its place and alpha from the tile view here, after the base's own step.
    // Without this copy it would stay behind when an effect moves or fades the piece.
    CellLayerObject::prerender();
    // Read through a const view: a writable use would count as a change of the view.
    if (const CellLayerView* shown = view(); shown && effectView_) {
        effectView_->matrix().copyFrom(shown->matrix());
        effectView_->setAlpha(shown->alpha());
    }
}

void TrackObject::destroy() {
    if (TrackEffectView* effect = effectView_) {
        // Cleared first, so the handlers above skip the glow view should the base reach them
        // during its own teardown.
        effectView_ = nullptr;
        if (GameField* owner = field())
            owner->viewContainer.removeView(*effect);
        effect->dispose();
    }
    CellLayerObject::destroy();
}

void TrackObject::dispose() {
    if (!kestrel::FreeList<TrackObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    track_ = nullptr;
    side1_ = side2_ = nullptr;
    // A latch must not outlive one use of the pooled object, or the next piece would show an end
    // open for no reason.
    forceSide1Open_ = forceSide2Open_ = false;
    kestrel::FreeList<TrackObject>::Shared().Give(this);
}

}  // namespace match3
