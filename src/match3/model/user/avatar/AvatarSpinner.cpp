/*
 * Draws one bar per loop step, turned to its own angle and lit by its own phase of a common sine,
 * so the advance of time_ alone moves the bright spot.
 */
#include "match3/model/user/avatar/AvatarSpinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "math/Matrix2D.h"

namespace match3 {

namespace {

kestrel::Matrix2D& SharedBarMatrix() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

}  // namespace

void AvatarSpinner::render(kestrel::Render2D& render) const {
    constexpr double tau = 2 * std::numbers::pi;
    kestrel::Matrix2D& matrix = SharedBarMatrix();
    render.setTexture(0, render.empty_texture());
    for (int i = 0; i < Bars; ++i) {
        // The negative half of the sine is cut, so about half the ring rests at 0.3 and the peak
        // reaches 0.7: at time 0 bar 3 is brightest, at sin(π / 2) = 1.
        const double s = std::max(0.0, std::sin(tau * (time_ + i / 12.0)));
        render.pushColor(178 / 255.0, 227 / 255.0, 234 / 255.0, 0.3 + 0.4 * s, 1);
        const double theta = tau * i / 12.0;
        const double c = std::cos(theta), n = std::sin(theta);
        // Rotation by theta after the move by (0.6 size, 0).
        matrix.a = c;
        matrix.b = -n;
        matrix.c = n;
        matrix.d = c;
        matrix.tx = c * 0.6 * size_;
        matrix.ty = n * 0.6 * size_;
        render.pushMatrix(matrix);
        render.drawQuad(-0.2 * size_, -0.08 * size_, 0.2 * size_, 0.08 * size_, 0, 0, 0, 0);
        render.popMatrix();
        render.popColor();
    }
}

}  // namespace match3
