#pragma once
// The view of a border plate. While the plate belongs to its kind's border network the network
// draws it and the view draws nothing; while it is isolated (cut out of the network) the view
// draws the stand-alone piece of its border through the renderer, in its own space, whose
// origin is the middle of the border. Pooled per class.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BorderTileRenderer;
class Side;

class PlateView : public ObjectView {
public:
    static constexpr uint32_t ParticleColor = 0xB255FA;

    // A view from the pool for a plate of that renderer's kind on the border at `side` (a
    // straight side; others raise "invalid tile side"), not isolated, at the layer Plate.
    static PlateView* Make(BorderTileRenderer& renderer, const Side& side);

    bool isolatedTile() const { return isolatedTile_; }
    void setIsolatedTile(bool isolated) { isolatedTile_ = isolated; }
    BorderTileRenderer& renderer() const { return *renderer_; }
    const Side& side() const { return *side_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // A new view of the same class, renderer and side, isolated: the picture of the plate alone.
    ObjectView* clone() const override;
    uint32_t getParticleColor() const override { return ParticleColor; }
    // Destroys the view and returns it to its pool; a second dispose is refused.
    void dispose() override;

protected:
    friend class kestrel::FreeList<PlateView>;
    PlateView() = default;
    ~PlateView() override = default;

    void initializePlateView(BorderTileRenderer& renderer, const Side& side);

private:
    BorderTileRenderer* renderer_ = nullptr;
    const Side* side_ = nullptr;
    bool isolatedTile_ = false;
};

}  // namespace match3
