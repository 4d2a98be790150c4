#pragma once
// A golden tile: breaks like ice and always hides what lies under it; the golden-tile special
// generator counts its levels. Saved as "golden".

#include "match3/engine/field/tile/LevelledTile.h"

namespace match3 {

class TileEngineGold : public LevelledTile<TileEngineGold> {
public:
    static TileEngineGold* Make(Field& field, int32_t level);
    // "level" (default 0) of the archive's current object.
    static TileEngineGold* Read(Field& field, kestrel::IRead& archive);

    int32_t getLayer() const override { return LayerGolden; }
    std::string getID() const override { return "golden"; }
    std::string getDescription() const override { return "gold"; }
    bool canSeeThrough(Field&) const override { return false; }
    // level + 1 for the golden-tile generator, 0 for any other.
    int32_t countForGenerator(const SpecialGeneratorType& type) const override;
};

}  // namespace match3
