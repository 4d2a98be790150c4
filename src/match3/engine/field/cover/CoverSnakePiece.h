#pragma once
// A snake: a straight chain of pieces along one row or column, tail to head. Hits on any piece
// light stripes, filled from the tail; when the last stripe is lit the whole snake activates,
// and two delays later every piece fires snake arrows sideways (the two ends also outward)
// and is destroyed. The pieces are covers saved as "snake"; the chain they form, Snake, is a
// pooled object built the first time a piece needs it.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverSnakePiece;
class Direction;

class Snake {
public:
    static Snake* Make();

    // The piece joins the chain with its stripes.
    void link(CoverSnakePiece* piece);
    // The piece leaves the chain with its stripes; the last one returns the chain to its pool.
    void unlink(CoverSnakePiece* piece);
    // Adds the tag to every piece's tags.
    void apply_tag(int32_t tag);
    // Lights the first stripe not lit, from the tail; activates the chain when none is left.
    void lightUp(Field& field);
    int32_t getLevels() const;
    // The tag of all the snake's arrows, drawn from the field on first need.
    int32_t get_tag(Field& field);

    int32_t links = 0;
    int32_t stripes = 0;
    int32_t tag = 0;
    // From the tail (the backward end) to the head.
    std::vector<CoverSnakePiece*> pieces;
};

class CoverSnakePiece : public PooledCover<CoverSnakePiece> {
public:
    static constexpr int32_t TYPE_TAIL = 0;
    static constexpr int32_t TYPE_BODY = 1;
    static constexpr int32_t TYPE_HEAD = 2;
    static constexpr const char* ID = "snake";
    static const CoverEventID ActivateID;
    static const CoverEventID ExplodeID;

    // A type outside 0 to 2 raises "invalid_snake_type"; the stripes are kept within 0 to 2.
    static CoverSnakePiece* Make(Field& field, int32_t type, bool mirror, bool flip,
                                 const Direction& direction, int32_t stripes = 0);
    // "type", "mirror", "flip", "dir" and "stripes". A missing "dir", or one that is neither
    // "horizontal" nor "vertical", raises "invalid_snake_dir": a piece without a direction has
    // no forward step, so its chain could not be walked.
    static CoverSnakePiece* Read(Field& field, kestrel::IRead& archive);

    Snake& getSnake(Field& field);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return ID; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void preHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool canActThrough(Field&) const override { return activated; }
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool isBlocker() const override { return !isDestroyed(); }
    bool isTransparentForJam() const override { return exploding; }
    int32_t getLevels(Field& field) const override;
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return false; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    bool doesBlockGum(Field&) const override { return true; }
    void onSpreadHitMultipiece(Field& field, HitSource& hitSource) override;

    // Once: queues the piece's activate and explode ticks.
    void activate(Field& field);
    bool isActivated() const { return activated; }
    bool isExploding() const { return exploding; }

    int32_t type = TYPE_TAIL;
    bool mirror = false;
    bool flip = false;
    const Direction* direction = nullptr;
    int32_t stripes = 0;

private:
    friend class Snake;
    // The piece on the snake layer of the cell `steps` forward steps away (negative:
    // backward), or none.
    CoverSnakePiece* pieceAt(Field& field, const EngineCell& from, int32_t steps) const;
    bool sameChain(const CoverSnakePiece& other) const;
    void explode(Field& field);

    bool activated = false;
    bool exploding = false;
    Snake* snake = nullptr;
};

}  // namespace match3
