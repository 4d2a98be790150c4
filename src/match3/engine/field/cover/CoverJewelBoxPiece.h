#pragma once
// A jewel box: a small (2x2, main piece top-left) or large (3x3, main piece in the centre)
// block cover of one colour. It loses one level per hit, answers matches of its own colour
// only, and once per turn takes the colour it announced in advance (the next colour), driven
// by the jewel manager. Saved as "jewel".

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

class CoverJewelBoxPiece : public PooledCover<CoverJewelBoxPiece> {
public:
    static constexpr int32_t SMALL = 0;
    static constexpr int32_t LARGE = 1;

    // (drow, dcol): the piece's offset from the main piece.
    static CoverJewelBoxPiece* Make(Field& field, int32_t type, int32_t drow, int32_t dcol,
                                    int32_t count, EngineColor* color);
    // "type", "drow", "dcol", "count" (default 0) and "color" (a colour slot, default 0).
    static CoverJewelBoxPiece* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override { return CoverLayer::Jewel; }
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return "jewel"; }
    std::string getDescription() const override { return "jewel"; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    bool willRespondToNearMatch(Field&, const EngineColor* matchColor) const override {
        return matchColor == color;
    }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    // "nextColor" (a colour slot; -1 or absent: none).
    void read(Match3Engine& engine, kestrel::IRead& archive) override;
    void save(kestrel::IStore& store) const override;
    bool isBlocker() const override { return !isDestroyed(); }
    int32_t getLevels(Field& field) const override;
    bool canSeeThrough(Field&) const override { return false; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return pieceRow == 0 && pieceCol == 0; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    bool doesBlockGum(Field&) const override { return true; }
    // A main piece without a next colour announces one.
    void onAfterAddedToField(Field& field) override;

    // On a live main piece: every piece takes the next colour, a new next colour is
    // announced, and the listener hears of it. Without a next colour the box keeps its own.
    void toggleColor(Field& field) override;
    const EngineColor* nextColor() const { return nextColor_; }
    CoverJewelBoxPiece* mainPiece(Field& field) const;

    int32_t type = SMALL;
    int32_t pieceRow = 0;
    int32_t pieceCol = 0;
    int32_t count = 0;
    EngineColor* color = nullptr;

private:
    bool doHit(Field& field, const HitSource& hitSource);
    // The first slot after `from` (wrapping, `from` itself last) that shows an exact colour
    // the level generates; the next colour stays when none does.
    void chooseNextColor(Field& field, const EngineColor* from);
    int32_t lo() const { return type == LARGE ? -1 : 0; }

    EngineColor* nextColor_ = nullptr;
};

}  // namespace match3
