#pragma once
// The cloud of a padlock: the tile network of the field's cloud tileset over the padlock's
// cells, dimmed while the padlock does not count (covered, or outside the active frame).
// `activationTime` eases between the two looks over ActivationTime seconds; the cloud is
// drawn under the colour multiplier (b, b, 1), b = a + InactiveBrightness × (1 − a), inside
// the view's matrix and alpha, which its padlock object writes from its transforms.

#include <cstdint>

#include "match3/game/field/tile/TileRenderer.h"

namespace match3 {

class PadlockView final : public TileRenderer {
public:
    static constexpr double InactiveBrightness = 0.9;
    static constexpr double ActivationTime = 0.5;
    // The level configuration of the cloud's network.
    static constexpr bool InternalPieces = true;
    static constexpr int32_t InternalDensity = 4;
    static constexpr int32_t DebrisDensity = 0;

    PadlockView(GameField* field, const TilesetResources& cloudTiles);

    void update(double dt) override;
    // The grid inside the concatenated matrix and alpha, under the brightness.
    void render(GameField* field, kestrel::Render2D& render) override;
    // The red and green multiplier of the cloud; blue stays 1.
    double brightness() const;

    bool active = true;
    double activationTime = 1;
};

}  // namespace match3
