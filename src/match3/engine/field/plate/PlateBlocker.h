#pragma once
// A breakable plate: it breaks at a hit across its border, at a match running over it, and
// at a super-colour or multicolour hit of a cell beside it. Saved as "blocker".

#include "match3/engine/field/plate/Plate.h"

namespace match3 {

class PlateBlocker : public PooledPlate<PlateBlocker> {
public:
    static PlateBlocker* Make();
    static PlateBlocker* Read(kestrel::IRead& archive);

    void dispose() override;
    std::string getID() const override { return "blocker"; }
    std::string getDescription() const override { return "blocker"; }
    void applyHit(Field& field, HitSource& hitSource) override;
    void applyCellHit(Field& field, HitSource& hitSource, EngineCell& cell) override;
    void applyMatchOver(Field& field, MatchGroup& group) override;
    bool willRespondToMatchOver(Field&) const override { return true; }

private:
    void breakPlate(Field& field);
};

}  // namespace match3
