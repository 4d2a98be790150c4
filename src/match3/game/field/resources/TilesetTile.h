#pragma once
// The pictures of one corner mask of a tileset elevation: its sprite variants in variant
// order.

#include <cstdint>
#include <vector>

#include "display/atlas/SpriteTemplate.h"

namespace match3 {

class TilesetTile {
public:
    // Raises for a null sprite.
    void addVariant(kestrel::SpriteTemplatePtr sprite);
    // The variant at the non-negative remainder of `variation` by the count, so any seed
    // (negative ones too) picks a variant; null when the tile has none.
    const kestrel::SpriteTemplate* getVariant(int32_t variation) const;
    const std::vector<kestrel::SpriteTemplatePtr>& variants() const { return variants_; }

private:
    std::vector<kestrel::SpriteTemplatePtr> variants_;
};

}  // namespace match3
