#pragma once
// A filled box, with rounded corners when it has a radius, drawn with the renderer's white
// texture under the fill colour (which multiplies with the inherited colour). The corner
// radius is a whole number of units, at most half the box's shorter side; each corner gets
// between 8 and MAX_SEGMENTS segments, more on denser screens. A box that is not positive
// on both sides (or not a number) draws nothing but keeps its bounds and hit area.

#include <cstdint>

#include "display/shape/BaseShape.h"

namespace kestrel {

class RoundRect : public BaseShape {
public:
    static constexpr int32_t MIN_SEGMENTS = 8;
    // Keeps the largest polygon (4 × (256 + 2) + 12 vertices) far inside 16-bit indices.
    static constexpr int32_t MAX_SEGMENTS = 256;

    double radius() const { return radius_; }
    void setRadius(double value) { radius_ = value; }

    // The corner radius drawn: a radius below 1, negative or not a number gives 0.
    double effectiveRadius() const;
    // Segments per corner for a corner radius at a prescale; 8 for values that are not numbers.
    static int32_t SegmentsPerCorner(double radius, double prescale);

    void doOwnRender(Render2D& render) override;

protected:
    RoundRect(double width, double height, uint32_t fillColor);
    friend class DisplayObject;

private:
    void drawRounded(Render2D& render, double r);

    double radius_ = 0;
};

}  // namespace kestrel
