/*
 * Draws a filled box as one quad when the radius is exactly 0, otherwise as a single polygon of
 * four corner fans and three rectangles. The radius is limited at drawing time, so the box and
 * radius may be set in any order.
 */
#include "display/shape/RoundRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"

namespace kestrel {

RoundRect::RoundRect(double width, double height, uint32_t fillColor) {
    setHeight(height);
    setWidth(width);
    setFillColor(fillColor);
}

double RoundRect::effectiveRadius() const {
    // A 50 by 31 box with radius 20.7 gives min(25, 15, 20) = 15.
    const double r =
        std::min({std::trunc(width() * 0.5), std::trunc(height() * 0.5), std::trunc(radius_)});
    // A negative corner would draw outside the box, and min passes a NaN of a later argument
    // over; either gives 0.
    if (std::isnan(radius_) || !(r > 0))
        return 0;
    return r;
}

int32_t RoundRect::SegmentsPerCorner(double radius, double prescale) {
    const double n = std::trunc(radius * prescale / 4);
    // Written negated so that NaN also takes the minimum; the upper check then keeps huge values
    // out of the integer cast. Radius 20 at prescale 2 gives 10 segments, at prescale 1 the
    // minimum 8.
    if (!(n > MIN_SEGMENTS))
        return MIN_SEGMENTS;
    if (n >= MAX_SEGMENTS)
        return MAX_SEGMENTS;
    return static_cast<int32_t>(n);
}

void RoundRect::doOwnRender(Render2D& render) {
    const double w = width(), h = height();
    // Leaves before pushColor, so push and pop stay paired.
    if (!(w > 0 && h > 0))
        return;
    render.pushColor(fillRed(), fillGreen(), fillBlue(), fillAlpha(), 1);
    render.setTexture(0, render.empty_texture());
    if (radius_ == 0)
        render.drawQuad(0, 0, w, h, 0, 0, 0, 0);
    else
        drawRounded(render, effectiveRadius());
    render.popColor();
}

void RoundRect::drawRounded(Render2D& render, double r) {
    const double w = width(), h = height();
    const int32_t n = SegmentsPerCorner(r, prescale());
    const int32_t fan = n + 2;
    // Each fan has a centre and n + 1 rim points. With n = 8 that makes 4 × 10 + 12 = 52 vertices
    // and 4 × 8 + 6 = 38 triangles; these counts must match what the loops add.
    const int32_t k = render.beginPolygon(4 * fan + 12, 4 * n + 6);

    constexpr double pi = std::numbers::pi;
    struct Corner {
        double cx, cy, start, end;
    };
    // With y pointing down, pi to 1.5 pi sweeps from the left edge to the top one.
    const Corner corners[4] = {{r, r, pi, 1.5 * pi},
                               {w - r, r, 1.5 * pi, 2 * pi},
                               {r, h - r, 0.5 * pi, pi},
                               {w - r, h - r, 0, 0.5 * pi}};
    for (int32_t i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        const int32_t base = k + i * fan;
        render.addVertex(c.cx, c.cy, 0, 0);
        for (int32_t j = 0; j <= n; ++j) {
            const double theta = c.start + (c.end - c.start) * j / n;
            render.addVertex(c.cx + r * std::cos(theta), c.cy + r * std::sin(theta), 0, 0);
        }
        for (int32_t j = 1; j <= n; ++j)
            render.addTriangle(base, base + j, base + j + 1);
    }

    struct Rect {
        double x1, y1, x2, y2;
    };
    const Rect rects[3] = {{r, 0, w - r, h}, {0, r, r, h - r}, {w - r, r, w, h - r}};
    for (int32_t m = 0; m < 3; ++m) {
        const Rect& q = rects[m];
        // Rectangle vertices follow all four fans, so vertices must be added in exactly this order
        // for the indices to hold.
        const int32_t base = k + 4 * fan + 4 * m;
        render.addVertex(q.x1, q.y1, 0, 0);
        render.addVertex(q.x2, q.y1, 0, 0);
        render.addVertex(q.x1, q.y2, 0, 0);
        render.addVertex(q.x2, q.y2, 0, 0);
        render.addTriangle(base, base + 1, base + 2);
        render.addTriangle(base + 3, base + 1, base + 2);
    }
}

}  // namespace kestrel
