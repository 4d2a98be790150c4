#pragma once
// The cover a padlock lays over each of its cells, on the top layer: it blocks the cell
// completely (no hit gets past it, nothing falls, matches or grows there) for as long as a
// padlock holds it. It keeps the padlocks of its cell, the one added last on top, and goes
// at once, without decay or goal event, when the last one leaves. Saved as "padlock" with
// the guids of its padlocks.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"

namespace match3 {

class EnginePadlock;

class CoverPadlock : public PooledCover<CoverPadlock> {
public:
    static constexpr const char* ID = "padlock";

    static CoverPadlock* Make(Field& field);
    // The list "padlocks" of "guid"s, each found with the padlock manager's findByGuid. A
    // snapshot is outside input, so what does not fit it raises external errors: an unknown
    // guid "invalid-padlock-guid", a list without any padlock "invalid-padlock-cover".
    static CoverPadlock* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    std::string getID() const override { return ID; }
    void save(kestrel::IStore& store) const override;
    std::string getDescription() const override { return "padlock"; }

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool isHoldingChip() const override { return true; }
    bool canActThrough(Field&) const override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return false; }
    bool isBlocker() const override { return true; }
    bool isTransparentForJam() const override { return false; }
    int32_t getLevels(Field&) const override { return 0; }
    bool willRespondToSuperchargeSplash(Field&) const override { return false; }
    bool canSeeThrough(Field&) const override { return false; }
    bool doesBlockGrass(Field&) const override { return true; }
    bool doesBlockGum(Field&) const override { return true; }
    bool canGrowGrassThrough(Field&) const override { return false; }
    bool isIndestructibleOnTop() const override { return true; }

    void addPadlock(Field& field, EnginePadlock* padlock);
    // Takes the padlock out; the cover leaves its cell at once when none is left.
    void removePadlock(Field& field, EnginePadlock* padlock);
    EnginePadlock* getTopPadlock() const { return padlocks.empty() ? nullptr : padlocks.back(); }

    std::vector<EnginePadlock*> padlocks;
};

}  // namespace match3
