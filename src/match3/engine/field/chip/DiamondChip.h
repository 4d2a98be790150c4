#pragma once
// The colourless collectable diamond: it falls like any chip, takes no hit, never matches and
// is collected when it comes to rest on an active fall-away cell. Counted by the "diamond"
// goal when it leaves. Pooled.

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class DiamondChip final : public Chip {
public:
    static DiamondChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<DiamondChip>;
    }
    std::string getDescription() const override { return "diamond"; }
    std::string getID() const override { return "diamond"; }
    bool isDiamond() const override { return true; }
    // 1 for the special generator of diamonds, so that it counts the diamonds on the board.
    int32_t countForGenerator(const SpecialGeneratorType& type) const override;
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    // The collection: the cell is locked and the diamond leaves DiamondCollectTime later. A
    // diamond already leaving is left alone.
    void onLandsOnFallAwayCell(Field& field) override;
    // Ahead of plain chips on edges that compete for one cell.
    int32_t getFallPriority() const override { return 100; }
};

}  // namespace match3
