#pragma once
// A plate that takes `level` + 1 hits, each from a blast it has not met this turn: hits
// across its border and hits of either cell beside it count alike; matches over it do not.
// Protection makes it ignore every hit. Saved as "triple_blocker" with its level.

#include <cstdint>

#include "match3/engine/field/plate/Plate.h"

namespace match3 {

class CellTagged;

class TripleBlocker : public PooledPlate<TripleBlocker> {
public:
    // A negative level reads as 0.
    static TripleBlocker* Make(int32_t level);
    // "level" (default 0) of the archive's current object.
    static TripleBlocker* Read(kestrel::IRead& archive);

    void dispose() override;
    std::string getID() const override { return "triple_blocker"; }
    std::string getDescription() const override { return "triple_blocker"; }
    void save(kestrel::IStore& store) const override;
    void initializeTurn(Field& field) override;
    void applyHit(Field& field, HitSource& hitSource) override;
    void applyCellHit(Field& field, HitSource& hitSource, EngineCell& cell) override;
    bool willRespondToCellHit(Field&) const override { return true; }
    bool hasTag(int32_t tag) const;

    // The further hits it takes before the one that breaks it.
    int32_t level = 0;

private:
    void takeHit(Field& field, const HitSource& hitSource);

    CellTagged* tag_ = nullptr;
};

}  // namespace match3
