#pragma once
// The drawn part of a chip: an object view whose sort layer follows four states of the chip,
// the first that holds winning: elevated (drawn above chips, plates, portals and covers, 480),
// bounded (under a cover or a padlock, 200), portaling (passing a portal, 405, just below the
// portal's top) and moving (410); a resting chip uses the kind's default layer (400 unless the
// kind sets another). The chip object paints the chip and asks it for its colour through the
// hooks here, which do nothing in the base.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class Color;

class ChipView : public ObjectView {
public:
    // The corners of the box a chip stencils: two cells' width around its centre.
    static constexpr double StencilHalfSize = 114;

    void setElevated(bool flag);
    bool elevated() const { return elevated_; }
    bool bounded() const { return bounded_; }
    void setBounded(bool flag);
    bool portaling() const { return portaling_; }
    void setPortaling(bool flag);
    int32_t defaultSortLayer() const { return defaultSortLayer_; }

    virtual void paint(const Color& color);
    // Null means colourless.
    virtual const Color* getColor() const { return nullptr; }
    void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const override;
    void onMovingChanged(bool isMoving) override;

protected:
    ChipView() = default;
    ~ChipView() override = default;

    // The object view's fresh state, the three flags cleared, the default layer 400, the
    // layer chosen.
    void initializeChip();
    void setDefaultSortLayer(int32_t layer);

private:
    void chooseLayer();

    int32_t defaultSortLayer_ = 0;
    bool bounded_ = false;
    bool elevated_ = false;
    bool portaling_ = false;
};

}  // namespace match3
