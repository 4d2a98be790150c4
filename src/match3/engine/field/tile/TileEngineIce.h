#pragma once
// Ice: a sheet under the chip that breaks level by level; until only its last level is left
// it hides what lies under it. Saved as "ice".

#include "match3/engine/field/tile/LevelledTile.h"

namespace match3 {

class TileEngineIce : public LevelledTile<TileEngineIce> {
public:
    static TileEngineIce* Make(Field& field, int32_t level);
    // "level" (default 0) of the archive's current object.
    static TileEngineIce* Read(Field& field, kestrel::IRead& archive);

    int32_t getLayer() const override { return LayerIce; }
    std::string getID() const override { return "ice"; }
    std::string getDescription() const override { return "ice"; }
    bool canSeeThrough(Field&) const override { return level == 0; }
};

}  // namespace match3
