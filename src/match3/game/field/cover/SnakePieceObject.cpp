/*
 * Builds a snake piece for the board and looks after the stripe effects that ride on it. Make
 * takes an object from the pool and just notes how many stripes are lit; the stripes themselves
 * are made in onAddedToField, since creating one needs the field. After that onLightUp adds
 * further stripes, and stripes_ holds them in order, so a stripe's position in it is its index.
 * Removal from the field and destroy both drop the stripes before the base class does its part.
 */
#include "match3/game/field/cover/SnakePieceObject.h"

#include <algorithm>

#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "log/Logger.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cover/SnakePieceView.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SnakePieceObject>& Pool() {
    return kestrel::FreeList<SnakePieceObject>::Shared();
}

}  // namespace

SnakePieceObject* SnakePieceObject::Make(const CoverSnakePiece& piece) {
    // Checked before anything is taken from the pools, so a bad type throws without leaving a view
    // or an object in use.
    if (piece.type < CoverSnakePiece::TYPE_TAIL || piece.type > CoverSnakePiece::TYPE_HEAD)
        throw kestrel::Error("unknown snake piece type " + std::to_string(piece.type));
    // Directions are compared by address, so just the Direction::Vertical object itself counts as
    // vertical.
    const bool vertical = piece.direction == &Direction::Vertical;
    SnakePieceView* view = SnakePieceView::Make(piece.type, piece.mirror, piece.flip, vertical);
    SnakePieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->type_ = piece.type;
    object->mirror_ = piece.mirror;
    object->flip_ = piece.flip;
    object->vertical_ = vertical;
    object->litAtCreation_ = piece.stripes;
    object->stripes_.clear();
    return object;
}

const char* SnakePieceObject::StripeSuffix(int32_t type, int32_t stripe) {
    switch (type) {
        case CoverSnakePiece::TYPE_TAIL:
            return stripe == 0 ? "tail2" : "tail1";
        case CoverSnakePiece::TYPE_BODY:
            return stripe == 0 ? "middle" : "body";
        default:
            return stripe == 0 ? "middle" : "head";
    }
}

// The unchecked cast relies on Make, which hands initializeTile a SnakePieceView.
SnakePieceView* SnakePieceObject::snakeView() const {
    return static_cast<SnakePieceView*>(view());
}

void SnakePieceObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    onLightUp(litAtCreation_);
}

void SnakePieceObject::align_object_view(EffectObject& effect) const {
    effect.viewTransform()->scaleX.setBase(mirror_ ? -1 : 1);
    effect.viewTransform()->scaleY.setBase(flip_ ? -1 : 1);
    effect.viewTransform()->angle.setBase(vertical_ ? 90 : 0);
}

EffectObject* SnakePieceObject::makeStripe(int32_t index) {
    GameField* f = field();
    if (f == nullptr)
        throw kestrel::Error("a snake stripe lit off the field");
    const GameFieldResources& r = f->resources;
    const kestrel::DisplayTemplatePtr& picture =
        type_ == CoverSnakePiece::TYPE_TAIL
            ? (index == 0 ? r.snake_stripe_tail_end : r.snake_stripe_tail)
            : (index == 0 ? r.snake_stripe_middle
                          : (type_ == CoverSnakePiece::TYPE_BODY ? r.snake_stripe_body
                                                                 : r.snake_stripe_head));
    kestrel::DisplayObjectRef container = kestrel::DisplayObject::Make();
    // Without a picture the effect is still made, around an empty container, so stripes_ keeps one
    // entry per lit stripe and later indices stay right.
    if (picture) {
        kestrel::DisplayObjectRef stripe = picture->createInstance();
        // The half size sits on the inner picture, apart from the effect's own scales, which
        // align_object_view sets to 1 or -1.
        stripe->transform().setUniformScale(0.5);
        container->appendChild(stripe.get());
    }
    EffectObject* effect = EffectObject::Make(std::move(container));
    effect->setLayer(SortLayer::CoverSnakeStripe);
    align_object_view(*effect);
    f->addObject(*effect);
    effect->attachToObject(*this, EffectObject::ATTACH_TO_VIEW);
    return effect;
}

EffectObject* SnakePieceObject::onLightUp(int32_t count) {
    if (count > StripeCount) {
        kestrel::Log.warning("match3", "a snake piece lit with " + std::to_string(count) +
                                           " stripes shows its " + std::to_string(StripeCount));
        count = StripeCount;
    }
    EffectObject* last = nullptr;
    // Makes just the missing stripes: with one lit and a count of 2 the loop runs for index 1
    // alone, and a second call with 2 makes none and gives null. A lower count removes nothing.
    for (auto index = static_cast<int32_t>(stripes_.size()); index < count; ++index) {
        last = makeStripe(index);
        stripes_.push_back(last);
    }
    return last;
}

void SnakePieceObject::stripes_glow_explode() {
    GameField* f = field();
    if (f == nullptr)
        return;
    for (size_t i = 0; i < stripes_.size(); ++i) {
        const kestrel::DisplayTemplatePtr& glow = f->resources.builder->getEffect(
            std::string("SnakeStripeExplode_") + StripeSuffix(type_, static_cast<int32_t>(i)));
        EffectObject* effect = f->createEffect(glow);
        align_object_view(*effect);
        effect->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    }
}

void SnakePieceObject::disposeStripes() {
    // The list is emptied before any stripe is removed, so the second call, from destroy after
    // onRemovedFromField, finds nothing left to free twice. A stripe still on a field leaves
    // through that field; one without a field is disposed here.
    std::vector<EffectObject*> stripes = std::move(stripes_);
    stripes_.clear();
    for (EffectObject* stripe : stripes) {
        if (GameField* f = stripe->field())
            f->removeObject(*stripe);
        else
            stripe->dispose();
    }
}

void SnakePieceObject::onRemovedFromField() {
    disposeStripes();
    CellLayerObject::onRemovedFromField();
}

void SnakePieceObject::destroy() {
    disposeStripes();
    CellLayerObject::destroy();
}

void SnakePieceObject::dispose() {
    if (!kestrel::FreeList<SnakePieceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
