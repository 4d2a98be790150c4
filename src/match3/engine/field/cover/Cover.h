#pragma once
// The base of covers: pieces stacked on a cell above its chip, one per layer. This holds the
// stack link, the layer and the answers the cell and its stack combine; every kind overrides
// what differs from these defaults.

#include <cstdint>

#include "match3/engine/field/PieceBase.h"

namespace match3 {

class EngineCell;
class EngineColor;
class Field;
class HitSource;

class Cover : public PieceBase {
public:
    // Releases the cover (back to its kind's pool).
    virtual void dispose() = 0;
    // The layer of the stack it occupies; the lowest layer lies on top.
    virtual int32_t getLayer() const = 0;

    virtual bool isBlocker() const { return false; }
    virtual bool isHoldingChip() const { return false; }
    virtual bool canActThrough(Field&) const { return false; }
    virtual bool canSeeThrough(Field&) const { return true; }
    virtual bool willHitPassThrough(Field&) const { return false; }
    virtual bool willAcceptHit(Field&, const HitSource&) const { return true; }
    virtual bool willRespondToNearMatch(Field&, const EngineColor*) const { return false; }
    virtual bool willRespondToSuperchargeSplash(Field&) const { return false; }
    virtual bool isTransparentForJam() const { return false; }
    virtual bool doesBlockGum(Field&) const { return false; }
    virtual bool doesBlockGrass(Field&) const { return false; }
    virtual bool isAttachable() const { return false; }
    // The garden cover and the padlock cover keep what lies below them out of reach.
    virtual bool isIndestructibleOnTop() const { return false; }

    virtual void onAfterAddedToField(Field&) {}
    virtual void onTurnBegins(Field&) {}
    virtual void onPreMove(Field&) {}
    virtual void onBecomesActive(Field&) {}
    virtual void onBecomesInactive(Field&) {}
    virtual void validate(Field&) {}
    virtual void validateNeighbours(Field&) {}

    Cover* next = nullptr;
    EngineCell* cell = nullptr;
};

}  // namespace match3
