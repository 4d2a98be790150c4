#pragma once
// Three more two-by-two covers. A boomberry activates one of its eight berries per hit and,
// with all eight active, explodes like a nuke over its block's neighbourhood. A bookshelf's
// door takes the first hit, then one book goes per hit. An ice cream's door takes the first
// hit, then each hit takes the nearest fitting ball (one per piece).

#include <cstdint>
#include <string>
#include <string_view>

#include "match3/engine/field/cover/CoverEventID.h"
#include "match3/engine/field/cover/TwoByTwoPiece.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

class CoverBoomberryPiece : public TwoByTwoPiece<CoverBoomberryPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Boomberry;
    static constexpr bool ErasesAllCovers = true;
    static constexpr std::string_view ID = "boomberry";
    static constexpr bool RespondsNearby = true;
    static constexpr int32_t Berries = 8;
    static const CoverEventID ExplodeID;
    static const CoverEventID WaveID;
    static const CoverEventID DestroyBeginID;

    static CoverBoomberryPiece* Make(Field& field, int32_t piece, int32_t numActives);
    void save(kestrel::IStore& store) const override;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override {
        return !exploding && Cover::willAcceptHit(field, hitSource);
    }
    bool isTransparentForJam() const override { return exploding; }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return Berries - numActives; }

    int32_t numActives = 0;
    bool exploding = false;

private:
    void wave(Field& field);
};

class CoverBookshelfPiece : public TwoByTwoPiece<CoverBookshelfPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Bookshelf;
    static constexpr bool ErasesAllCovers = false;
    static constexpr std::string_view ID = "bookshelf";
    static constexpr bool RespondsNearby = true;

    static CoverBookshelfPiece* Make(Field& field, int32_t piece, int32_t books, bool closed);
    void save(kestrel::IStore& store) const override;
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return books + (closed ? 1 : 0); }

    int32_t books = 0;
    bool closed = false;
};

class CoverIceCreamPiece : public TwoByTwoPiece<CoverIceCreamPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::IceCream;
    static constexpr bool ErasesAllCovers = true;
    static constexpr std::string_view ID = "icecream";
    static constexpr bool RespondsNearby = true;

    // The piece at (row, column) of its block, 0 or 1 each; color none: no ball.
    static CoverIceCreamPiece* Make(Field& field, int32_t row, int32_t column, EngineColor* color,
                                    bool closed);
    // "piece" (default 0), "closed" (default false) and "color" (a colour slot; -1: no ball).
    static CoverIceCreamPiece* Read(Field& field, kestrel::IRead& archive);
    void save(kestrel::IStore& store) const override;
    // To the target piece: the door while it is shut, else the nearest piece with a ball the
    // hit takes.
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // The door and ball hit on this piece as the target.
    bool doHit(Field& field, const HitSource& hitSource);
    // Shut doors plus balls over the block (asked of the main piece).
    int32_t levelsLeft(Field& field) const;
    CoverIceCreamPiece* getPrimaryPiece(Field& field) const { return mainPiece(field); }
    // The ball colour of the piece at that offset of the block; none without one.
    const EngineColor* getBallColor(Field& field, int32_t row, int32_t column) const;

    EngineColor* color = nullptr;
    bool closed = false;

private:
    CoverIceCreamPiece* findTarget(Field& field, CoverIceCreamPiece& main,
                                   const EngineCell& hitCell, const HitSource& hitSource);
    void destroyCheck(Field& field, CoverIceCreamPiece& main);
};

}  // namespace match3
