/*
 * Ties a board piece to its picture, its motion, its effects and the covers and padlocks that hold
 * it. The movement sets place and stretch over time, and prerender writes the combined matrix and
 * alpha into the view when a change count differs from the last drawing. Covers, padlocks and the
 * plates on the cell's borders all meet in updateWobbleLimits, which turns them into limits on how
 * far the piece may sway. The view given to initialize is kept until a swap trades it or destroy
 * disposes it.
 */
#include "match3/game/field/chip/ChipObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fx/combinators/FXWrap.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"

namespace match3 {

namespace {

using kestrel::FXWrap;
using kestrel::Log;
using kestrel::Record;

// Scratch shared by all chip objects: the prerender's matrix and the covers a tile update finds.
kestrel::Matrix2D& ScratchMatrix() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// The list keeps its capacity between uses. Its content belongs to the tile update in progress, so
// a second one must not start while the first still walks it.
std::vector<CellLayerObject*>& ScratchCovers() {
    static std::vector<CellLayerObject*> covers;
    return covers;
}

// The straight sides in the order a tile update reads their borders.
const Side* const PlateSides[] = {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top};

}  // namespace

void ChipObject::initialize(ChipView& view) {
    initializeFieldObject();
    // With no view recorded, drawnStands cannot match, so the first prerender draws even if all
    // the counts happen to be equal.
    drawn_.view = nullptr;
    view_ = &view;
    view_->setAlpha(1);
    gummed = 0;
    matchLocks_ = 0;
    fliesSomewhere = false;
    added_to_score = false;
    plateMask_ = 0;
    padlocks_.clear();
    covers_.clear();
    activatedFX_ = nullptr;
    passiveFX_ = nullptr;
    // Has to be set again after this call; until then updateTile refreshes the plates but leaves
    // covers and padlocks alone.
    lookup_ = nullptr;
    movement.initialize();
}

void ChipObject::onApplyHitBegin() {
    added_to_score = false;
}

void ChipObject::onBounce(bool, double velocity) {
    if (velocity >= MinEffectVelocity && alive())
        runFX(FallEffect);
}

void ChipObject::destroy() {
    finishFX(activatedFX_);
    finishFX(passiveFX_);
    // The covers drop their attachment themselves when the base destroy tells them the chip
    // is gone.
    while (!covers_.empty()) {
        CellLayerObject* cover = covers_.back();
        // Taken off the list first, so nothing that runs during unlisten finds this cover still
        // held here.
        covers_.pop_back();
        cover->unlisten(*this);
    }
    padlocks_.clear();
    // Runs while the view is still there, so the view is told it is no longer bounded before it is
    // disposed.
    updateWobbleLimits();
    if (view_ != nullptr) {
        ChipView* view = view_;
        // Cleared before the dispose, so code reached from it sees a chip without a view and not
        // one half torn down.
        view_ = nullptr;
        view->dispose();
    }
    added_to_score = false;
    movement.dispose();
    FieldObject::destroy();
}

void ChipObject::update(double dt) {
    // Checked here: most chips rest, and the base's update would change nothing for them.
    if (!idleInBaseUpdate())
        FieldObject::update(dt);
    // Runs even when the base is idle: a fall can be queued on a resting chip, and the movement
    // has its own quick exit.
    movement.advance(dt);
    if (view_ != nullptr)
        view_->update(dt);
}

// Reads view_ without a check, so the caller must first make sure there is one. A count that has
// moved is enough for a redraw: if stretchMatrix() was used once since the drawing, 7 against 8
// differs even when the matrix holds the same numbers.
inline bool ChipObject::drawnStands() const {
    // The counts first: they are the cheap compares.
    return drawn_.view == view_ && drawn_.changes == placementChanges() &&
           drawn_.limits == limitChanges() && drawn_.stretch == movement.stretchChanges() &&
           drawn_.viewChanges == view_->changes();
}

void ChipObject::prerender() {
    // A chip at rest writes the same numbers frame after frame: the check alone, without the
    // drawing's register saves.
    if (view_ != nullptr && !drawnStands())
        redraw();
}

void ChipObject::redraw() {
    kestrel::Matrix2D& matrix = ScratchMatrix();
    getConcatenatedMatrix(matrix);
    // The picture is stretched first, then placed by the view and container transforms.
    matrix.append(movement.stretch(), view_->matrix());
    view_->setAlpha(concatenatedAlpha());
    // Recorded after the writes to the view, so that any change they make to its count is
    // included. Taken earlier, the record could differ again next frame and a resting chip would
    // keep redrawing.
    drawn_ = Drawn{view_, placementChanges(), limitChanges(), movement.stretchChanges(),
                   view_->changes()};
}

void ChipObject::placeAtCellPosition(int32_t row, int32_t column) {
    movement.placeAt(row, column);
}

void ChipObject::placeAtPosition(double x, double y) {
    movement.placeAtPoint(x, y);
}

void ChipObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
    // Covers or padlocks taken before the object reached the field keep their limits.
    updateWobbleLimits();
    onPassive();
}

void ChipObject::onRemovedFromField() {
    if (GameField* owner = field(); owner != nullptr && view_ != nullptr)
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

// Takes the slot by reference and empties it before finishing the effect. If onFXCompleted is
// called during the finish, it then matches no slot and cannot clear an effect stored there since.
void ChipObject::finishFX(FXWrap*& fx) {
    if (fx == nullptr)
        return;
    FXWrap* running = fx;
    fx = nullptr;
    running->finishInList();
}

void ChipObject::activate(FXWrap* fx) {
    finishFX(passiveFX_);
    finishFX(activatedFX_);
    // Stored only after the old effects have ended; stored earlier, the new effect would be the
    // one finishFX ends.
    activatedFX_ = fx;
}

void ChipObject::deactivate() {
    finishFX(activatedFX_);
    notifyTag("activated", "stop");
    onPassive();
}

// Forgets a completed effect, so that a later finishFX does not call finishInList on it.
void ChipObject::onFXCompleted(FXWrap* fx) {
    if (fx == activatedFX_)
        activatedFX_ = nullptr;
    if (fx == passiveFX_)
        passiveFX_ = nullptr;
    FieldObject::onFXCompleted(fx);
}

// Locks nest, and only the step from 0 to 1 calls the movement. Each lock needs exactly one
// unlock, or the count does not return to 0 and the next first lock goes unnoticed.
void ChipObject::lockForMatch() {
    if (++matchLocks_ == 1)
        movement.alignForMatch();
}

void ChipObject::unlockForMatch() {
    --matchLocks_;
}

void ChipObject::paint(const Color& color) {
    if (view_ != nullptr)
        view_->paint(color);
}

void ChipObject::inheritFrom(ChipObject& other) {
    if (containerTransform() == nullptr || other.containerTransform() == nullptr)
        return;
    containerTransform()->copyFrom(*other.containerTransform());
}

ObjectView* ChipObject::primaryView() const {
    return view_;
}

void ChipObject::swapViewWith(ChipObject& other) {
    if (&other == this)
        return;
    ChipView* mine = view_;
    ChipView* theirs = other.view_;
    view_ = theirs;
    other.view_ = mine;
    drawn_.view = nullptr;
    other.drawn_.view = nullptr;
    // Each object's token stays with the object, so neither moves in the draw order.
    if (view_ != nullptr)
        view_->setToken(orderToken());
    if (other.view_ != nullptr)
        other.view_->setToken(other.orderToken());
    // Listeners are told only after both chips hold their new views and tokens. Each call passes
    // the view given up, then the view received.
    other.notifyPrimaryViewChanged(theirs, mine);
    notifyPrimaryViewChanged(mine, theirs);
    // The bounded flag lives on the view while covers and padlocks stay with the chip, so both
    // views need it set afresh.
    updateWobbleLimits();
    other.updateWobbleLimits();
}

const Color* ChipObject::getColor() const {
    return view_ != nullptr ? view_->getColor() : FieldObject::getColor();
}

// Null and repeats are ignored, so tile updates may offer the same padlock again and one
// removePadlock still releases it.
void ChipObject::addPadlock(PadlockObject* padlock) {
    if (padlock == nullptr ||
        std::find(padlocks_.begin(), padlocks_.end(), padlock) != padlocks_.end())
        return;
    padlocks_.push_back(padlock);
    updateWobbleLimits();
}

void ChipObject::removePadlock(PadlockObject* padlock) {
    auto it = std::find(padlocks_.begin(), padlocks_.end(), padlock);
    if (it == padlocks_.end())
        return;
    padlocks_.erase(it);
    updateWobbleLimits();
}

void ChipObject::applyCover(CellLayerObject& cover) {
    if (std::find(covers_.begin(), covers_.end(), &cover) != covers_.end())
        return;
    covers_.push_back(&cover);
    cover.listen(*this);
    cover.attach_to_chip(this);
    // The limits depend on whether there is a cover, not on how many, so only the first one in and
    // the last one out change them.
    if (covers_.size() == 1)
        updateWobbleLimits();
}

// The last cover fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
void ChipObject::removeCover(CellLayerObject& cover) {
    auto it = std::find(covers_.begin(), covers_.end(), &cover);
    if (it == covers_.end())
        return;
    *it = covers_.back();
    cover.unlisten(*this);
    cover.attach_to_chip(nullptr);
    covers_.pop_back();
    if (covers_.empty())
        updateWobbleLimits();
}

void ChipObject::transferCovers(ChipObject& other) {
    if (&other == this)
        return;
    while (!covers_.empty()) {
        CellLayerObject* cover = covers_.back();
        // Has to be read before removeCover, which detaches the cover from whichever chip it rides
        // on.
        const bool held =
            std::find(other.covers_.begin(), other.covers_.end(), cover) != other.covers_.end();
        removeCover(*cover);
        // Leaving this chip detached the cover; one the other chip holds already rides on it
        // again, so that it is not left in the other chip's list without riding on it.
        if (held)
            cover->attach_to_chip(&other);
        else
            other.applyCover(*cover);
    }
}

void ChipObject::onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) {}

void ChipObject::onDisposed(FieldObject& object) {
    for (CellLayerObject* cover : covers_) {
        if (static_cast<FieldObject*>(cover) == &object) {
            removeCover(*cover);
            // Must leave at once, because removeCover has changed the list this loop is walking.
            return;
        }
    }
}

void ChipObject::onTagNotified(FieldObject&, const std::string&, const std::string&) {}

void ChipObject::elevate() {
    if (view_ != nullptr)
        view_->setElevated(true);
}

// Gums are counted, and only the first in and the last out show: gum, gum, ungum, ungum plays an
// effect at the first and the fourth call.
void ChipObject::gum(const std::string& effect) {
    if (gummed == 0)
        runFX(effect);
    ++gummed;
}

void ChipObject::ungum(const std::string& effect) {
    if (gummed <= 0) {
        // A count below zero would keep the next gum from showing.
        Log.warning(LogSender, "Ungum of a chip that is not gummed ($(class))",
                    Record{{"class", className()}});
        return;
    }
    if (--gummed == 0)
        runFX(effect);
}

// NaN equals nothing, itself included, so a caller has to test for it with std::isnan.
double ChipObject::nudge() {
    return std::numeric_limits<double>::quiet_NaN();
}

void ChipObject::updateTile(int32_t row, int32_t column) {
    GameField* owner = field();
    if (owner == nullptr || owner->engine == nullptr) {
        Log.warning(LogSender, "Tile update of $(class) at $(row)x$(column) without an engine",
                    Record{{"class", className()}, {"row", row}, {"column", column}});
        return;
    }
    Field& board = owner->engine->field();
    const uint32_t previous = plateMask_;
    // Rebuilt from zero so that a plate that has gone loses its bit, and done before the covers,
    // whose changes recompute the limits from this mask.
    plateMask_ = 0;
    for (const Side* side : PlateSides) {
        const EngineBorder* border = board.getActiveBorder(row, column, *side);
        if (border != nullptr && border->plate() != nullptr)
            plateMask_ |= side->bit;
    }
    EngineCell* cell = board.getActiveCell(row, column);
    if (cell != nullptr && lookup_ != nullptr) {
        std::vector<CellLayerObject*>& found = ScratchCovers();
        found.clear();
        const CoverPadlock* padlockCover = nullptr;
        for (Cover* cover = cell->covers.top; cover != nullptr; cover = cover->next) {
            if (auto* layer = dynamic_cast<CellLayerObject*>(lookup_->coverObject(*cover)))
                found.push_back(layer);
            // Only the first padlock cover from the top counts; its padlocks are added below,
            // while removal is left to removePadlock.
            if (padlockCover == nullptr)
                padlockCover = dynamic_cast<const CoverPadlock*>(cover);
        }
        syncCovers(found);
        found.clear();
        if (padlockCover != nullptr) {
            for (const EnginePadlock* padlock : padlockCover->padlocks) {
                if (padlock != nullptr)
                    addPadlock(lookup_->padlockObject(*padlock));
            }
        }
    }
    if (plateMask_ != previous)
        updateWobbleLimits();
}

// Makes the held covers match the found ones. Holding A, B, C with B, D found: A goes and C takes
// its place, C goes and B takes its place, B stays, then D is added.
void ChipObject::syncCovers(const std::vector<CellLayerObject*>& found) {
    for (size_t i = 0; i < covers_.size();) {
        if (std::find(found.begin(), found.end(), covers_[i]) == found.end())
            removeCover(*covers_[i]);  // the last cover moved into place i: look again
        else
            ++i;
    }
    for (CellLayerObject* cover : found)
        applyCover(*cover);
}

void ChipObject::onPassive() {
    finishFX(passiveFX_);
    if (dynamic_cast<ChipViewOmni*>(view_) != nullptr)
        passiveFX_ = runFX(OmniPassiveEffect);
    else if (dynamic_cast<ChipViewTint*>(view_) != nullptr)
        passiveFX_ = runFX(TintPassiveEffect);
}

void ChipObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

// The view's bounded flag is set even off the field, but the limits need the field's constants,
// which is why onAddedToField calls this again.
void ChipObject::updateWobbleLimits() {
    if (padlocks_.empty() && covers_.empty()) {
        if (view_ != nullptr)
            view_->setBounded(false);
    } else if (view_ != nullptr) {
        view_->setBounded(true);
    }
    GameField* owner = field();
    if (owner == nullptr)
        return;
    const GameConstants& constants = owner->constants;
    // No wobble at all under a padlock.
    Limits offset;
    double height = 0;
    if (padlocks_.empty()) {
        const bool covered = !covers_.empty();
        const double reach = covered ? constants.CoveredMaxOffset : constants.MaxOffset;
        offset = Limits{-reach, -reach, reach, reach};
        height = covered ? constants.CoveredMaxHeight : constants.MaxHeight;
    }
    // A plate can only tighten its side. With a reach of 8 and a plated limit of 2, a left plate
    // gives max(-8, -2) = -2; with a reach of 1 the side stays at -1.
    const double plated = constants.PlatedMaxOffset;
    if ((plateMask_ & Side::Left.bit) != 0)
        offset.left = std::max(offset.left, -plated);
    if ((plateMask_ & Side::Right.bit) != 0)
        offset.right = std::min(offset.right, plated);
    if ((plateMask_ & Side::Top.bit) != 0)
        offset.top = std::max(offset.top, -plated);
    if ((plateMask_ & Side::Bottom.bit) != 0)
        offset.bottom = std::min(offset.bottom, plated);
    setLimitTargets(offset, height);
}

}  // namespace match3
