#pragma once
// A road segment with exits on some of its four sides (mask: left 1, top 2, right 4,
// bottom 8); characters walk along roads. Never hit; lets everything through. `built` only
// changes how the road is drawn. Saved as "road".

#include "match3/engine/field/tile/Tile.h"

namespace match3 {

class Side;

class RoadTile : public PooledTile<RoadTile> {
public:
    static constexpr int32_t MaskLeft = 1;
    static constexpr int32_t MaskTop = 2;
    static constexpr int32_t MaskRight = 4;
    static constexpr int32_t MaskBottom = 8;

    // An unbuilt road; the importer and `read` set `built`.
    static RoadTile* Make(Field& field, int32_t mask);
    // "mask" (default 0) of the archive's current object.
    static RoadTile* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override { return LayerRoad; }
    std::string getID() const override { return "road"; }
    std::string getDescription() const override { return "road"; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool willHitPassThrough(Field&) const override { return true; }
    bool canActThrough(Field&) const override { return true; }
    bool isTransparentForJam() const override { return true; }
    bool isCoveringFossil(Field&) const override { return false; }
    // "mask", then "built" only when the road is broken.
    void save(kestrel::IStore& store) const override;
    // "built" (default true).
    void read(Match3Engine& engine, kestrel::IRead& archive) override;

    // The road leaves the cell through that straight side.
    bool hasWalkTo(const Side& side) const;
    // A walker moving towards that side enters through the opposite side's exit.
    bool hasWalkFrom(const Side& side) const;

    int32_t mask = 0;
    bool built = false;
};

}  // namespace match3
