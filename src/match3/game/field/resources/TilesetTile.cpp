#include "match3/game/field/resources/TilesetTile.h"

#include "error/KestrelError.h"

namespace match3 {

void TilesetTile::addVariant(kestrel::SpriteTemplatePtr sprite) {
    if (!sprite)
        throw kestrel::KestrelError("null_tileset_variant", "A tile variant must be a sprite");
    variants_.push_back(std::move(sprite));
}

const kestrel::SpriteTemplate* TilesetTile::getVariant(int32_t variation) const {
    if (variants_.empty())
        return nullptr;
    // In 64 bits, so that the remainder of the most negative seed stays in range.
    const int64_t count = static_cast<int64_t>(variants_.size());
    int64_t index = static_cast<int64_t>(variation) % count;
    if (index < 0)
        index += count;
    return variants_[static_cast<size_t>(index)].get();
}

}  // namespace match3
