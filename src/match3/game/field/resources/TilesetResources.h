#pragma once
// The autotiled pictures of one tileset name, probed by their naming rules without messages
// (a missing family just gives fewer elevations, variants, debris, levels or flowers; a symbol
// that is not a sprite counts as missing): base tiles by elevation, corner mask and variant,
// the debris of each elevation, level pictures, flowers per elevation and an optional
// embedded picture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/atlas/SpriteTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/TilesetElevation.h"

namespace match3 {

class ResourceBuilder;

class TilesetResources {
public:
    using SpriteList = std::vector<kestrel::SpriteTemplatePtr>;

    explicit TilesetResources(std::string name, bool randomizedDebris = false);

    void initialize(ResourceBuilder& builder);

    // The variant of the tile at `mask` on that elevation (the last one for an elevation past
    // it); null on a tileset without elevations, for a negative elevation, for a mask outside
    // 1 to 15 and for a mask without variants.
    const kestrel::SpriteTemplate* getBaseTile(int32_t elevation, int32_t mask,
                                               int32_t variation) const;

    const std::string& name() const { return name_; }

    // Tells the tile renderer to scale and offset each debris piece by the cell's random value.
    bool randomized_debris;
    // From elevation 0 upward.
    std::vector<TilesetElevation> baseTiles;
    // One entry per elevation; none when the elevation has no debris.
    std::vector<std::optional<SpriteList>> debris;
    // Level 1 first; each list is non-empty.
    std::vector<SpriteList> levels;
    // One list per elevation, possibly empty.
    std::vector<SpriteList> flowers;
    // One shared instance of name + "_Embed", or none.
    kestrel::DisplayObjectRef embed;

private:
    std::string name_;
};

}  // namespace match3
