/*
 * Eases activationTime towards 1 or 0 as active says, and draws the inherited tile network under
 * the brightness it gives.
 */
#include "match3/game/field/padlock/PadlockView.h"

#include <algorithm>
#include <cmath>

#include "display/render/Render2D.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

PadlockView::PadlockView(GameField* field, const TilesetResources& cloudTiles)
    : TileRenderer(field, SortLayer::CoverPadlock, cloudTiles,
                   {TilesetConfig::Make(InternalPieces, InternalDensity, DebrisDensity)}) {}

void PadlockView::update(double dt) {
    // std::clamp lets a NaN through, and activationTime would never recover from it.
    if (!std::isfinite(dt))
        return;
    // A dt of 0.1 moves the time by 0.2, so a full change takes 0.5 seconds.
    const double step = dt / ActivationTime;
    const double before = activationTime;
    activationTime = std::clamp(activationTime + (active ? step : -step), 0.0, 1.0);
    if (activationTime != before)
        invalidate();
}

void PadlockView::render(GameField* field, kestrel::Render2D& render) {
    const double b = brightness();
    render.pushMatrix(concatenatedMatrix());
    render.pushColor(b, b, 1, concatenatedAlpha(), 1);
    TileRenderer::render(field, render);
    render.popColor();
    render.popMatrix();
}

// Halfway, with a = 0.5, this is 0.5 + 0.9 × 0.5 = 0.95.
double PadlockView::brightness() const {
    const double a = activationTime;
    return a + InactiveBrightness * (1 - a);
}

}  // namespace match3
