/*
 * Moves a pooled arrow over the field in step with the engine's travel law. Make resets the arrow
 * and places it on its start cell; each update then computes position and scale from the total
 * age, not from the previous frame, so errors do not add up. The attached effect is held by a
 * plain pointer, kept valid by listening for its disposal. Fading out ends the arrow by clearing
 * its alive flag.
 */
#include "match3/game/field/effect/LineArrow.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<LineArrow>& Pool() {
    return kestrel::FreeList<LineArrow>::Shared();
}

constexpr double TicksPerSecond = 10000;

}  // namespace

void LineArrowView::doOwnRender(kestrel::Render2D& render) {
    if (resources() && resources()->lineArrow)
        render.render(resources()->lineArrow.get());
}

LineArrow* LineArrow::Make(GameField& field, int32_t type, int32_t row, int32_t column,
                           int32_t dRow, int32_t dColumn) {
    LineArrow* arrow = Pool().Take();
    try {
        arrow->initializeLineArrow(field, type, row, column, dRow, dColumn);
    } catch (...) {
        // A failed set-up, such as a field without an engine, gives the arrow back before the
        // error goes on.
        Pool().Give(arrow);
        throw;
    }
    return arrow;
}

void LineArrow::initializeLineArrow(GameField& field, int32_t type, int32_t row, int32_t column,
                                    int32_t dRow, int32_t dColumn) {
    // The travel law is the engine's: the arrow passes each cell when the engine hits it.
    travel_ = &field.requireEngine().constants().LineArrowDragEq;
    initializeFieldObject();
    type_ = type;
    usesScale_ = type != ArrowTrigger::Alt && type != ArrowTrigger::AltLarge;
    dRow_ = dRow;
    dColumn_ = dColumn;
    cellSize_ = field.constants.CellSize;
    originX_ = column * cellSize_;
    originY_ = row * cellSize_;
    // The view survives the return to the pool, so a reused arrow only has it moved.
    if (!view_)
        view_ = kestrel::DisplayObject::Make<LineArrowView>();
    view_->transform().setPosition(originX_, originY_);
    despawning_ = false;
    despawnTime_ = 0;
    kestrel::PropTransform2D& container = *containerTransform();
    container.setPosition(originX_, originY_);
    // The angle is in degrees, with columns as x and rows as y: a step of (1, 0), one row down,
    // gives 90.
    container.angle.setBase(std::atan2(dRow, dColumn) * 180 / std::numbers::pi);
    const double scale = usesScale_ ? START_SCALE : 1;
    container.scaleX.setBase(scale);
    container.scaleY.setBase(scale);
    time_ = 0;
    alive_ = true;
    effect_ = nullptr;
}

void LineArrow::despawn() {
    despawning_ = true;
    despawnTime_ = DESPAWN_TIME;
}

void LineArrow::update(double dt) {
    FieldObject::update(dt);
    kestrel::PropTransform2D& container = *containerTransform();
    if (despawning_) {
        despawnTime_ -= dt;
        // Opacity falls in a straight line with the time left, and the flight below goes on
        // meanwhile.
        container.alpha.setBase(despawnTime_ / DESPAWN_TIME);
        if (despawnTime_ <= 0)
            alive_ = false;
    }
    time_ += dt;
    // The age in whole ticks: a sum of frame times lies a hair off its ticks either way.
    const double ticks = std::floor(time_ * TicksPerSecond + 0.5);
    // The law works in whole numbers, and its result is in ten-thousandths of a cell: 25000 means
    // 2.5 cells. At an age of 0.3 s it is sampled at tick 3000.
    const double d =
        travel_->sampleDistance(static_cast<int32_t>(ticks), static_cast<int32_t>(TicksPerSecond)) /
        TicksPerSecond;
    container.x.setBase(originX_ + dColumn_ * cellSize_ * d);
    container.y.setBase(originY_ + dRow_ * cellSize_ * d);
    // Growth stops at 1; halfway, at 0.15 s, the scale is 0.45.
    const double grow = time_ > SCALE_GROW_TIME ? 1 : time_ / SCALE_GROW_TIME;
    if (usesScale_) {
        const double scale = START_SCALE + (MAX_SCALE - START_SCALE) * grow;
        container.scaleX.setBase(scale);
        container.scaleY.setBase(scale);
    }
}

// Leaves the old effect before joining the new one, so the arrow listens to one effect at a time.
// Setting the same effect again does nothing, which avoids a second registration.
void LineArrow::setEffect(EffectObject* effect) {
    if (effect_ == effect)
        return;
    if (effect_)
        effect_->unlisten(*this);
    effect_ = effect;
    if (effect_)
        effect_->listen(*this);
}

// Drops the pointer so that neither setEffect nor dispose touches an effect that is gone.
void LineArrow::onDisposed(FieldObject& object) {
    if (&object == effect_)
        effect_ = nullptr;
}

void LineArrow::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    view_->setResources(&field.resources);
}

void LineArrow::onRemovedFromField() {
    view_->removeFromParent();
    FieldObject::onRemovedFromField();
}

// The check comes first so that a pooled arrow is not torn down twice. The travel law belongs to
// the engine's constants, so its pointer is cleared and not freed.
void LineArrow::dispose() {
    if (!kestrel::FreeList<LineArrow>::isLive(this))
        throw kestrel::Error("double free");
    // The arrow stops listening to its effect; the effect, riding on the arrow, hears of the
    // disposal through the base destroy.
    if (effect_) {
        effect_->unlisten(*this);
        effect_ = nullptr;
    }
    FieldObject::dispose();
    travel_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
