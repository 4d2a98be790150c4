#pragma once
// The view of a triple blocker: the plate's base piece (the network's, or its own while
// isolated) and, above it, the picture of its extra layers, turned by a quarter turn on a
// horizontal border. Pooled apart from plain plate views.

#include <cstdint>

#include "match3/game/field/plate/PlateView.h"

namespace match3 {

class TripleBlockerView final : public PlateView {
public:
    static constexpr uint32_t ParticleColor = 0xF7E3BE;

    // As PlateView::Make, at the layer TriplePlate, with the layers above the first (the engine
    // blocker's level: 0 to 2).
    static TripleBlockerView* Make(BorderTileRenderer& renderer, const Side& side, int32_t level);

    int32_t level() const { return level_; }
    // One layer fewer.
    void decreaseLevel() { --level_; }

    // The base piece as a plate view draws it, then the field's picture of the second layer at
    // level 1 or of the third at level 2 (nothing at other levels or without a field), unturned
    // on a vertical border (right, left) and turned by -90 degrees on a horizontal one.
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    uint32_t getParticleColor() const override { return ParticleColor; }
    // Level 0, then the view's destroy.
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TripleBlockerView>;
    TripleBlockerView() = default;
    ~TripleBlockerView() override = default;

    int32_t level_ = 0;
};

}  // namespace match3
