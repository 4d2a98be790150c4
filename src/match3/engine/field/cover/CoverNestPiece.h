#pragma once
// One half of a bird nest: two covers side by side along a direction, the first half at the
// nest's cell and the second one step along the direction. Each half may hold a bird. A hit
// sends one bird off (the hit half's own first); a hit on a nest without birds destroys both
// halves. A half gets its bird back at the bird manager's wake-up after a turn in which the
// nest lost none. The levels of both halves are 1 + the birds of the nest. Saved as "nest".

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"

namespace match3 {

class Direction;

class CoverNestPiece : public PooledCover<CoverNestPiece> {
public:
    static constexpr int32_t PIECE_FIRST = 0;
    static constexpr int32_t PIECE_SECOND = 1;
    static constexpr const char* ID = "nest";

    static CoverNestPiece* Make(Field& field, const Direction* direction, int32_t piece,
                                int32_t status);
    // "piece", "status" and "dir" of the archive's current object. Saved data is outside
    // input: a piece or status other than 0 or 1 raises "invalid_nest"; a half without a
    // direction is made, and refused with its cell named once it is put into one.
    static CoverNestPiece* Read(Field& field, kestrel::IRead& archive);
    // Every nest half of the board has its other half: the cover on the nest layer one step
    // along the direction (back from the second half), with the other piece index and the
    // same direction. Raises "nest_missing_partner" naming the first cell that fails; run it
    // once every cell of a board read back has its covers.
    static void CheckPartners(Field& field);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    void save(kestrel::IStore& store) const override;
    std::string getDescription() const override { return "nest"; }

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    bool isHoldingChip() const override { return true; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;
    bool isBlocker() const override { return !isDestroyed(); }
    int32_t getLevels(Field& field) const override;
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool canSeeThrough(Field&) const override { return true; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return piece == PIECE_FIRST; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    bool doesBlockGum(Field&) const override { return true; }
    // A nest that lost a bird counts for the missile as time-sensitive: the bird comes back.
    bool isTimeSensitive(int32_t levels) const override { return levels < 3; }
    void onAfterAddedToField(Field& field) override;

    // The other half, or none while it is not on the board.
    CoverNestPiece* getOtherPiece(Field& field) const;
    CoverNestPiece* getMainPiece(Field& field);
    int32_t getBirdStatus(Field& field, int32_t index);
    // The bird manager's end-of-turn step: a marked half without a bird gets it back.
    void wakeUp(Field& field);
    bool hasReturnMark() const { return returnMark; }

    int32_t piece = PIECE_FIRST;
    int32_t status = 0;
    const Direction* direction = nullptr;

private:
    // The other half, which every hit and level step needs; "nest_missing_partner" naming
    // this half's cell when it is not there.
    CoverNestPiece& partner(Field& field) const;
    void birdFliesOff(Field& field, CoverNestPiece& half, CoverNestPiece& other);

    bool returnMark = false;
};

}  // namespace match3
