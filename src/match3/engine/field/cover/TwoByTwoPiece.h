#pragma once
// The shared part of the two-by-two covers: one piece per cell of the block on the kind's
// own layer, indexed 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right. The top-left
// piece is the main piece and carries the object's counters; a hit on any piece goes to the
// main piece (the kind's doHit), which takes it for the whole object. Every piece holds its
// cell's chip, blocks while not destroyed, and keeps gum out.
//
// Kind provides Layer, ErasesAllCovers, ID, RespondsNearby, doHit(field, hitSource) and
// levelsLeft(field).

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/MultiPieceBlock.h"
#include "match3/engine/field/wave/IWaveGenerator.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

template <class Kind>
class TwoByTwoPiece : public PooledCover<Kind> {
public:
    static constexpr int32_t PIECE_LEFT_TOP = 0;
    static constexpr int32_t PIECE_LEFT_BOTTOM = 1;
    static constexpr int32_t PIECE_RIGHT_TOP = 2;
    static constexpr int32_t PIECE_RIGHT_BOTTOM = 3;

    int32_t offsetRow() const { return piece % 2; }
    int32_t offsetColumn() const { return piece / 2; }

    void dispose() override {
        Cover::dispose();
        this->giveBack();
    }
    int32_t getLayer() const override { return Kind::Layer; }
    // Placed by a wave: the chip goes, and every cover of the cell or only the one on the
    // kind's layer (Kind::ErasesAllCovers).
    void queueEraseOnSpawn(IWaveGenerator& waves) override {
        waves.queueRemoveChip(this->cell, true);
        waves.queueRemoveCover(this->cell,
                               Kind::ErasesAllCovers ? CoverLayer::MetaAll : Kind::Layer);
    }
    std::string getID() const override { return std::string(Kind::ID); }
    std::string getDescription() const override { return std::string(Kind::ID); }
    bool isBlocker() const override { return !this->isDestroyed(); }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return piece == 0; }
    bool doesBlockGum(Field&) const override { return true; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override {
        return Kind::RespondsNearby;
    }
    bool willRespondToSuperchargeSplash(Field&) const override { return Kind::RespondsNearby; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override {
        if (Kind* main = mainPiece(field))
            MultiPieceBlock::Pieces(field, *main, 0, out);
        else
            out.push_back(this);
    }
    bool applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) override {
        Kind* main = mainPiece(hitQueue.field());
        return main && main->doHit(hitQueue.field(), hitSource);
    }
    int32_t getLevels(Field& field) const override {
        const Kind* main = mainPiece(field);
        return main ? main->levelsLeft(field) : 0;
    }
    Kind* mainPiece(Field& field) const {
        return dynamic_cast<Kind*>(
            MultiPieceBlock::Main(field, *this, offsetRow(), offsetColumn()));
    }

    int32_t piece = 0;

protected:
    void tagAll(Field& field, int32_t tag) { MultiPieceBlock::TagAll(field, *this, 0, tag); }
    void destroyAll(Field& field, int32_t delay) {
        MultiPieceBlock::DestroyAll(field, *this, 0, delay);
    }
};

}  // namespace match3
