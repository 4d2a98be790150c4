#pragma once
// The field object of an ice cream block's main piece: a base in three depth layers, a top
// while the door is closed, and up to four coloured balls in two rows, all riding on the
// piece's container. Opening the door shows the balls of the engine's current colours; each
// ball taken flies out and waits as the starting point of its score pickups. A hit shakes
// the base and the balls, at most once per ShakeLockTime. Pooled.
//
// The ball taken last is a generation-checked handle and stays set, so every counter of one
// collection starts from it, while one the field disposed meanwhile reads as none. A ball
// place from the engine outside rows and columns 0 and 1 is ignored with a warning.

#include <array>
#include <cstdint>
#include <string>

#include "match3/game/field/effect/EffectHandle.h"
#include "match3/game/field/tile/CollectorPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamBallObject.h"
#include "match3/game/field/tile/icecream/IceCreamBaseObject.h"
#include "match3/game/field/tile/icecream/IceCreamTopObject.h"

namespace match3 {

class Color;
class CoverIceCreamPiece;

class IceCreamPieceObject final : public CollectorPieceObject {
public:
    static constexpr int32_t Places = 4;
    static constexpr double ShakeLockTime = 0.5;
    struct Offset {
        double x, y;
    };
    // By place row * 2 + column, from the block's centre (y down).
    static constexpr std::array<Offset, Places> BallOffset{
        {{-44, -56}, {45, -56}, {-44, 24}, {45, 24}}};
    // By column.
    static constexpr std::array<Offset, 2> ParticleOffset{{{-80, 0}, {0, 0}}};

    static IceCreamPieceObject* Make(CoverIceCreamPiece& piece);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // At the block's centre; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    kestrel::FXWrap* spawn();
    void destroyDoor();
    void destroyBall(int32_t row, int32_t col);
    void runDestroy();
    // The ball taken last; it stays set.
    IceCreamBallObject* extractDetachedBall() const { return detachedBall_.get(); }
    const Color* getLastCollectedColor() const { return lastCollectedColor_; }
    void destroy() override;
    void dispose() override;

    bool doorClosed() const { return doorClosed_; }
    // Null where nothing is shown (or the field disposed it meanwhile).
    IceCreamBaseObject* base() const { return base_.get(); }
    IceCreamTopObject* top() const { return top_.get(); }
    IceCreamBallObject* ball(int32_t place) const {
        return balls_[static_cast<size_t>(place)].get();
    }
    std::string className() const override { return "match3::IceCreamPieceObject"; }

private:
    friend class kestrel::FreeList<IceCreamPieceObject>;
    IceCreamPieceObject() = default;
    ~IceCreamPieceObject() override = default;

    void createBalls();
    void createParticles(const kestrel::DisplayTemplatePtr& particles, int32_t layer, int32_t col);
    void shake();
    void dropParts();

    CoverIceCreamPiece* piece_ = nullptr;
    bool doorClosed_ = false;
    const Color* lastCollectedColor_ = nullptr;
    PooledHandle<IceCreamBaseObject> base_;
    PooledHandle<IceCreamTopObject> top_;
    std::array<PooledHandle<IceCreamBallObject>, Places> balls_;
    PooledHandle<IceCreamBallObject> detachedBall_;
};

}  // namespace match3
