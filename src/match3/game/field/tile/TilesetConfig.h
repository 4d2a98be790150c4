#pragma once
// How a tile renderer decorates one level of its tileset: internal pieces inside solid areas,
// the density tests of internal pieces, flowers and cell debris (0 to 16 of 16 values pass),
// and the placement of flowers near their corners. The setters chain:
// TilesetConfig(true, 10, 0).withOffsetFromEdge(0.1).

#include <cstdint>

namespace match3 {

struct TilesetConfig {
    bool internalPieces = false;
    int32_t internalDensity = 10;
    int32_t debrisDensity = 12;
    // Above 1 pulls flowers towards their corner.
    double flowerCompaction = 1;
    // Moves a flower's random offset towards zero by this much (in half cells).
    double offsetFromEdge = 0;
    // How far past the corner a flower's offset may reach before it needs that cell tiled.
    double edgeCutoff = 0;
    // Radians of flower turn at a random value of 1.
    double debrisRotation = 0;

    TilesetConfig() = default;
    explicit TilesetConfig(bool internalPieces, int32_t internalDensity = 10,
                           int32_t debrisDensity = 12)
        : internalPieces(internalPieces),
          internalDensity(internalDensity),
          debrisDensity(debrisDensity) {}

    static TilesetConfig Make(bool internalPieces, int32_t internalDensity, int32_t debrisDensity) {
        return TilesetConfig(internalPieces, internalDensity, debrisDensity);
    }

    TilesetConfig& withFlowerCompaction(double compaction) {
        flowerCompaction = compaction;
        return *this;
    }
    TilesetConfig& withOffsetFromEdge(double offset) {
        offsetFromEdge = offset;
        return *this;
    }
    TilesetConfig& withEdgeCutoff(double cutoff) {
        edgeCutoff = cutoff;
        return *this;
    }
    TilesetConfig& withDebrisRotation(double rotation) {
        debrisRotation = rotation;
        return *this;
    }
};

}  // namespace match3
