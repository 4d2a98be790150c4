#pragma once
// A cell's cover stack: a singly linked list from `top` through each cover's `next`, sorted
// by layer (lowest layer on top), one cover per layer. The aggregate answers walk it from the
// top; the cell combines them into its predicates.

#include <cstdint>

namespace match3 {

class Cover;
class EngineCell;
class EngineColor;
class Field;
class HitSource;

class CoverSet {
public:
    explicit CoverSet(EngineCell& cell) : cell_(cell) {}
    CoverSet(const CoverSet&) = delete;
    CoverSet& operator=(const CoverSet&) = delete;

    // Inserts by layer; a taken layer raises "duplicate_cover" and changes nothing.
    void put(Field& field, Cover* cover);
    // Takes the cover out of this stack (it must lie here); callers invalidate and report.
    void extract(Field& field, Cover* cover);
    // Disposes every cover, top first, and empties the stack.
    void reset();
    Cover* find(int32_t layer) const;

    bool hasAny() const { return top != nullptr; }
    // Inline for the empty stack of most cells: the flow solver and the match scan ask these
    // of every cell they visit.
    bool isAnyBlocker() const { return top && stackIsAnyBlocker(); }
    bool isHoldingChip() const;
    bool canAccessThroughAll(Field& field) const { return !top || stackCanAccessThroughAll(field); }
    bool canMatchThroughAll(Field& field, const HitSource& hit) const {
        return !top || stackCanMatchThroughAll(field, hit);
    }
    bool canTakeChip(Field& field) const { return !top || stackCanTakeChip(field); }
    bool willRespondToNearMatch(Field& field, const EngineColor* color) const;
    bool willRespondToSuperchargeSplash(Field& field) const;
    bool willAcceptHit(Field& field, const HitSource& hit) const;
    bool willHitPassThrough(Field& field) const;
    bool isTransparentForJam() const;
    bool doesAnyBlockGum(Field& field) const;
    bool doesAnyBlockGrass(Field& field) const;
    bool canSeeThroughAll(Field& field) const;
    bool willTakeNeighborHit(Field& field, const HitSource& hit) const;
    bool doesAllowSpecialGeneration(Field& field) const;
    bool canGrowGrassThrough(Field& field) const;

    void onTurnBegins(Field& field);
    void onPreMove(Field& field);
    void onBecomesActive(Field& field);
    void onBecomesInactive(Field& field);

    Cover* top = nullptr;

private:
    // The walks behind the inline answers, for a stack that is not empty.
    bool stackIsAnyBlocker() const;
    bool stackCanAccessThroughAll(Field& field) const;
    bool stackCanMatchThroughAll(Field& field, const HitSource& hit) const;
    bool stackCanTakeChip(Field& field) const;

    EngineCell& cell_;
};

}  // namespace match3
