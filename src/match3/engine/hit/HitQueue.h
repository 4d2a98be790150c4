#pragma once
// One blast's targets: cells and borders collected in order with their hit descriptors, then
// applied together. A cell is walked in one fixed order: covers from the top (a multi-cell
// cover first offers the hit to the layers over its pieces), the chip, the border plates and
// the neighbours that take neighbour hits, the tiles, then jam and energy cubes. Pieces
// report their outcome back to the queue; at the end every hit cell is locked for the
// longest activation time reported. Pooled.
//
// Hits nest (a handler may start another queue, a neighbour hit recurses in this one), so
// the walk keeps nothing in class-wide storage except the per-depth piece buffers of the
// multi-cell spread and the pieces spreading, which nest strictly.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

class Chip;
class Cover;
class EngineBorder;
class EngineCell;
class Field;
class HitSource;
class Match3Engine;

class HitQueue {
public:
    static HitQueue* Begin(Field& field);
    // Appends the target with its hit; a missing target or hit is ignored. The queue does not own
    // the hits: their producer disposes them after apply.
    void addCell(EngineCell* cell, HitSource* hit);
    void addBorder(EngineBorder* border, HitSource* hit);
    // The chip's current cell, if any.
    void addChip(Chip* chip, HitSource* hit);
    // Hits every target in order (targets added meanwhile included), empties the lists and
    // locks the cell targets for the longest activation time when it is above 0. Whether a
    // piece consumed the hit.
    bool apply();
    int32_t getMaxActivationTime() const { return maxActivationTime_; }
    void end();
    void reset() {}

    // Hits one given cover of a cell outside the cell walk; whether the cover blocks.
    bool doCoverHit(EngineCell& cell, Cover& cover, HitSource& hitSource);

    // Outcomes reported by pieces from their hit handlers.
    void resolveHitChipDestroy(Chip* chip, HitSource& source, int32_t decayTime = -1);
    void resolveHitActivate(Chip* chip, HitSource& source, int32_t actionTime);
    void resolveHitActivateCover(Cover* cover, HitSource& source, int32_t actionTime);
    void resolveHitConsume() { consumed_ = true; }
    void resolveHitLevelDestroy(Chip*, HitSource&) {}

    Field& field() const { return *field_; }
    Match3Engine& engine() const { return *engine_; }

private:
    struct Target {
        EngineCell* cell;
        EngineBorder* border;
        HitSource* hit;
    };

    void hitCell(EngineCell& cell, HitSource& hit);
    void hitBorder(EngineBorder& border, HitSource& hit);
    bool coverHit(EngineCell& cell, Cover& cover, HitSource& hit);
    bool chipHit(EngineCell& cell, Chip& chip, HitSource& hit);
    // Offers a hit on the multi-cell piece to the layers over the object's pieces; whether
    // one of them took (or, in the second pass, blocked) it. A shielding layer that is itself
    // a multi-cell piece spreads in turn; a piece whose spread is already under way further
    // out fails at once, so objects shielding each other cannot recurse without end.
    bool spreadMultipiece(Cover& piece, HitSource& hit);
    bool spreadPass(const std::vector<Cover*>& pieces, HitSource& hit, bool second);
    void superchargeSplash(Chip* chip);
    void raiseActivation(int32_t time);

    Field* field_ = nullptr;
    Match3Engine* engine_ = nullptr;
    std::vector<Target> targets_;
    size_t position_ = 0;
    int32_t maxActivationTime_ = 0;
    bool consumed_ = false;
};

}  // namespace match3
