#pragma once
// A piece of a closed conveyor belt: chips enter its cell through dir_from and leave through
// dir_to (0 right, 1 bottom, 2 left, 3 top). It is never hit, lets hits, jam and sight
// through, and chocolate never grows onto it. Saved as "belt".

#include "match3/engine/field/tile/Tile.h"

namespace match3 {

class BeltTile : public PooledTile<BeltTile> {
public:
    static BeltTile* Make(Field& field, int32_t dirFrom, int32_t dirTo);
    // "dir_from" and "dir_to" (default 0) of the archive's current object.
    static BeltTile* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override { return LayerBelt; }
    std::string getID() const override { return "belt"; }
    std::string getDescription() const override { return "belt"; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool willHitPassThrough(Field&) const override { return true; }
    bool canActThrough(Field&) const override { return true; }
    bool isTransparentForJam() const override { return true; }
    bool isCoveringFossil(Field&) const override { return false; }
    int32_t willAcceptChocolate() const override { return 0; }
    void save(kestrel::IStore& store) const override;
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;

    int32_t dir_from = 0;
    int32_t dir_to = 0;
    // Taken into a loop during the current belt move.
    bool moved = false;
    // The cell was active when the last move was prepared.
    bool will_move = false;
};

}  // namespace match3
