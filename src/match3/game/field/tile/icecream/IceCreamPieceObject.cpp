/*
 * Runs the field side of an ice cream block: a base that is there from the start, and either a
 * closed top or up to four balls. Balls are made by createBalls, at once for an open block or when
 * destroyDoor takes the top off. A ball's place is row * 2 + column throughout, for the handles
 * and the offsets alike. Parts that leave are first cut from their handles, so that later shakes
 * and dropParts do not touch them while they play their last effect.
 */
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"

#include "fx/combinators/FXZero.h"
#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/icecream/IceCreamPieceView.h"
#include "match3/game/field/tile/icecream/IceCreamResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<IceCreamPieceObject>& Pool() {
    return kestrel::FreeList<IceCreamPieceObject>::Shared();
}

}  // namespace

// Clears the handles and colour left from the pooled object's last use. The door state is copied
// from the piece here and afterwards changed by destroyDoor.
IceCreamPieceObject* IceCreamPieceObject::Make(CoverIceCreamPiece& piece) {
    IceCreamPieceView* view = IceCreamPieceView::Make();
    IceCreamPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->initializeCollector();
    object->piece_ = &piece;
    object->doorClosed_ = piece.closed;
    object->lastCollectedColor_ = nullptr;
    object->base_.reset();
    object->top_.reset();
    for (auto& ball : object->balls_)
        ball.reset();
    object->detachedBall_.reset();
    return object;
}

void IceCreamPieceObject::onAddedToField(GameField& field) {
    CollectorPieceObject::onAddedToField(field);
    IceCreamBaseObject* base = IceCreamBaseObject::Make(field);
    field.addObject(*base);
    base->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
    base_ = PooledHandle<IceCreamBaseObject>(base);
    // Behind a closed top no ball objects exist yet; destroyDoor makes them.
    if (doorClosed_) {
        IceCreamTopObject* top = IceCreamTopObject::Make(field);
        field.addObject(*top);
        top->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
        top_ = PooledHandle<IceCreamTopObject>(top);
    } else {
        createBalls();
    }
}

// Fills the empty places from the colours the engine's field reports, and leaves places that
// already hold a ball alone, so a repeated call makes no duplicates. Without a field, an engine or
// a piece it does nothing.
void IceCreamPieceObject::createBalls() {
    GameField* f = field();
    Match3Engine* engine = f != nullptr ? f->engine.get() : nullptr;
    if (engine == nullptr || piece_ == nullptr)
        return;
    for (int32_t i = 0; i < Places; ++i) {
        PooledHandle<IceCreamBallObject>& place = balls_[static_cast<size_t>(i)];
        if (place.get() != nullptr)
            continue;
        // The index splits into row and column: 1 is row 0, column 1, and 2 is row 1, column 0. A
        // null colour means that the place stays empty.
        const EngineColor* color = piece_->getBallColor(engine->field(), i / 2, i % 2);
        if (color == nullptr)
            continue;
        IceCreamBallObject* ball = IceCreamBallObject::Make(*f, color->visualColor, i / 2, i % 2);
        f->addObject(*ball);
        ball->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
        ball->placeAtPosition(BallOffset[static_cast<size_t>(i)].x,
                              BallOffset[static_cast<size_t>(i)].y);
        place = PooledHandle<IceCreamBallObject>(ball);
    }
}

void IceCreamPieceObject::dropParts() {
    DropPart(base_.get());
    base_.reset();
    DropPart(top_.get());
    top_.reset();
    for (auto& ball : balls_) {
        DropPart(ball.get());
        ball.reset();
    }
}

void IceCreamPieceObject::onRemovedFromField() {
    dropParts();
    CollectorPieceObject::onRemovedFromField();
}

void IceCreamPieceObject::destroy() {
    // The parts go before the base class is torn down, since they are attached to this object. The
    // ball flying off is just forgotten, because it was detached and removes itself after its
    // effect.
    dropParts();
    detachedBall_.reset();
    CollectorPieceObject::destroy();
}

void IceCreamPieceObject::dispose() {
    DisposeInto(*this, piece_);
}

void IceCreamPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    placeAtBlockCentre(row, column);
}

kestrel::FXWrap* IceCreamPieceObject::spawn() {
    return runFXWithContainer("CoverIceCream_WaveSpawn");
}

// Opens the block for good: with the flag cleared, adding the object to a field again makes balls
// instead of a top. If there is no top object now, no balls are made here.
void IceCreamPieceObject::destroyDoor() {
    doorClosed_ = false;
    if (IceCreamTopObject* top = top_.get()) {
        // The local pointer keeps the top reachable while its handle is cleared, so dropParts
        // cannot drop it in the middle of its destroy effect.
        top_.reset();
        top->detach();
        top->setDeadFX(top->runFXWithContainer("IceCream_top_destroy"));
        top->markForRemovalAfterFX();
        createBalls();
    }
    shake();
}

// Takes one ball out and shakes what is left. An empty place changes no colour and makes no
// particles, but the hit effect and the shake still run.
void IceCreamPieceObject::destroyBall(int32_t row, int32_t col) {
    // Checked first because the place indexes balls_, and the column also indexes ParticleOffset:
    // row 1, column 1 is entry 3, the last.
    if (row < 0 || row > 1 || col < 0 || col > 1) {
        kestrel::Log.warning("icecream",
                             "Ignored a ball taken at $(row), $(column) of an ice cream",
                             kestrel::Record{{"row", row}, {"column", col}});
        return;
    }
    PooledHandle<IceCreamBallObject>& place = balls_[static_cast<size_t>(row * 2 + col)];
    if (IceCreamBallObject* ball = place.get()) {
        lastCollectedColor_ = ball->color();
        // Copied before the place is cleared, so the ball can still be found for a pickup while
        // the place already counts as empty and shake() skips it.
        detachedBall_ = place;
        place.reset();
        ball->detach();
        ball->runDestroy();
        if (GameField* f = field()) {
            const IceCreamResources& pictures = f->resources.iceCreamResources();
            // The front row gets an extra burst above the rest; the middle and back bursts appear
            // for both rows.
            if (row == 1)
                createParticles(pictures.iceParticlesFront, SortLayer::Effect, col);
            createParticles(pictures.iceParticlesMiddle, SortLayer::CoverIceCreamMiddle, col);
            createParticles(pictures.iceParticlesBack, SortLayer::CoverIceCreamBase, col);
        }
    }
    static const std::string BaseHit = "IceCream_base_hit";
    runFXWithContainer(BaseHit);
    shake();
}

// Uses field() without a check, so it may be called only while the object is on a field;
// destroyBall tests that first.
void IceCreamPieceObject::createParticles(const kestrel::DisplayTemplatePtr& particles,
                                          int32_t layer, int32_t col) {
    // Without the effect symbol there are no particles.
    if (!particles)
        return;
    EffectObject* effect = field()->createEffect(particles, layer);
    effect->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    effect->placeAt(ParticleOffset[static_cast<size_t>(col)].x,
                    ParticleOffset[static_cast<size_t>(col)].y);
}

void IceCreamPieceObject::shake() {
    // While an earlier shake still holds the lock, the whole shake is skipped, for base and balls
    // alike.
    if (!lockShake(ShakeLockTime))
        return;
    if (IceCreamBaseObject* base = base_.get())
        base->shake();
    for (auto& place : balls_)
        if (IceCreamBallObject* ball = place.get())
            ball->shake();
}

// The base gets its own destroy effect as dead effect, while the piece itself gets one that takes
// no time.
void IceCreamPieceObject::runDestroy() {
    if (IceCreamBaseObject* base = base_.get())
        base->setDeadFX(base->runFXWithContainer("IceCream_base_destroy"));
    // The piece goes as soon as the presenter lets go of it.
    setDeadFX(runCustomFX(&kestrel::FXZero::Instance));
}

}  // namespace match3
