/*
 * Animates and draws the bubble around a fishy chip, and chooses the picture set for the chip
 * inside. update advances one phase, from which two cycles of different length are derived; the
 * curves turn these, with a set of random factors, into matrices for the body, the two shines and
 * the contents. The matrices are computed again for each pass and depend only on the phase and
 * factors, so the passes of one frame agree as long as no update falls between them.
 */
#include "match3/game/field/chip/ChipViewMundane.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

// A curve that leaves base, peaks at x = turn and returns to base at x = 1. The peak's height
// above base lies between y1 and y2, picked by the random factor.
struct QuadSpline {
    double turn;
    double y1;
    double y2;
    double base;
};

// Rows are looked up by the number of the Curve value, so their order must follow that enum.
constexpr std::array<QuadSpline, ChipViewMundane::CurveCount> Curves{{
    {0.5, 0.005655172413793103, 0.08896551724137931, 0},
    {0.5, -0.00598639455782313, -0.05401360544217687, 0},
    {0.5, -2.25, 2.04, 0},
    {0.5, 0.05, 0.01, 0},
    {0.5, -1.23, -3.89, 28},
    {0.5, 0.75, 3.08, -36},
    {0.5, 0.0339047619047619, 0.19771428571428573, 0},
    {0.5, 0.010947368421052633, 0.09347368421052632, 0},
    {0.6, 1.59, 3.6, -33},
    {0.45, -2.02, -2.02, 36},
    {0.5, -0.018394160583941607, -0.10744525547445256, 0},
    {0.49, -0.025846153846153845, -0.05507692307692308, 0},
}};

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

double ChipViewMundane::SampleCurve(Curve curve, double x, double f) {
    const QuadSpline& spline = Curves[static_cast<size_t>(curve)];
    // u climbs from 0 to 1 up to the turn and falls back to 0 after it; s smooths it so that the
    // motion eases at both ends. In the fifth row, x = 0.25 gives u = 0.5 and s = 0.5, so f = 0
    // yields 28 - 0.615 = 27.385 and f = 1 yields 26.055.
    const double u = x < spline.turn ? x / spline.turn : 1 - (x - spline.turn) / (1 - spline.turn);
    const double s = 3 * u * u - 2 * u * u * u;
    return s * (spline.y1 + (spline.y2 - spline.y1) * f) + spline.base;
}

void ChipViewMundane::initializeMundane(bool fish) {
    initializeChip();
    fishy = fish;
    // A random start keeps chips made together from wobbling in step.
    phase_ = Uniform();
    drawTrajectories();
}

void ChipViewMundane::drawTrajectories() {
    for (double& factor : trajectories_)
        factor = Uniform();
}

// This cycle repeats every 2 units of phase and x2 every 2.5; as update adds half of dt, that is 4
// and 5 units of dt. At phase 0.5 they stand at 0.25 and 0.2.
double ChipViewMundane::x1() const {
    return std::fmod(phase_ / 2, 1.0);
}

double ChipViewMundane::x2() const {
    return std::fmod(phase_ / 2.5, 1.0);
}

void ChipViewMundane::update(double dt) {
    phase_ += dt / 2;
    if (phase_ >= PhaseWrap) {
        phase_ = std::fmod(phase_, PhaseWrap);
        // New factors cause no visible jump only where both cycles are near 0, since there each
        // curve is at its base whatever the factor. That holds when PhaseWrap is a common multiple
        // of 2 and 2.5, such as 10.
        drawTrajectories();
    }
}

bool ChipViewMundane::UsesBubbles(const GameField* field) {
    return field != nullptr && field->engine != nullptr &&
           field->engine->field().hasBubblesOverride();
}

bool ChipViewMundane::isBubbly(const GameField* field) const {
    return fishy && UsesBubbles(field);
}

const MundaneChipResources& ChipViewMundane::getResources(const GameField& field) const {
    // A fishy chip takes the fish pictures only where the field has no bubbles; inside a bubble it
    // uses the regular set.
    if (fishy && !isBubbly(&field))
        return field.resources.fishChip;
    return field.resources.regularChip;
}

void ChipViewMundane::bubbleMatrices(BubbleMatrices& out) const {
    const double p1 = x1();
    const double p2 = x2();
    const auto& tr = trajectories_;
    const double angle = Radians(SampleCurve(Bubble1Angle, p1, tr[10]));

    out.bubble.makeIdentity();
    out.bubble.scale(1 + SampleCurve(Bubble1SizeX, p1, tr[0]),
                     1 + SampleCurve(Bubble1SizeY, p1, tr[1]));
    out.bubble.rotate(angle);

    // The translation is scaled with the rest.
    out.shine2 = kestrel::Matrix2D(1, 0, SampleCurve(Bubble2X, p2, tr[2]), 0, 1,
                                   SampleCurve(Bubble2Y, p2, tr[3]));
    out.shine2.scale(1 + SampleCurve(Bubble2SizeX, p2, tr[4]),
                     1 + SampleCurve(Bubble2SizeY, p2, tr[5]));
    out.shine3 = kestrel::Matrix2D(1, 0, SampleCurve(Bubble3X, p2, tr[6]), 0, 1,
                                   SampleCurve(Bubble3Y, p2, tr[7]));
    out.shine3.scale(1 + SampleCurve(Bubble3SizeX, p2, tr[8]),
                     1 + SampleCurve(Bubble3SizeY, p2, tr[9]));

    out.contents.makeIdentity();
    // The contents reuse the body's curves and factors, so they swell together with it, by the
    // share ContentsStretch.
    out.contents.scale((1 + ContentsStretch * SampleCurve(Bubble1SizeX, p1, tr[0])) * BubbleScale,
                       (1 + ContentsStretch * SampleCurve(Bubble1SizeY, p1, tr[1])) * BubbleScale);
    // The shear is written after the scaling, so BubbleScale doesn't apply to it, and before the
    // rotation, whose own terms in b and c it would otherwise overwrite.
    out.contents.c = SampleCurve(BubbleContentsShear, p1, tr[0]);
    out.contents.b = SampleCurve(BubbleContentsShear, p1, tr[1]);
    out.contents.rotate(angle);
}

void ChipViewMundane::pushContentsMatrix(const GameField* field, kestrel::Render2D& render) const {
    if (!isBubbly(field))
        return;
    BubbleMatrices matrices;
    bubbleMatrices(matrices);
    render.pushMatrix(matrices.contents);
}

void ChipViewMundane::popContentsMatrix(const GameField* field, kestrel::Render2D& render) const {
    // The test must give the same answer as in pushContentsMatrix, or the matrix stack is left
    // unbalanced.
    if (isBubbly(field))
        render.popMatrix();
}

void ChipViewMundane::renderBubblePre(GameField* field, kestrel::Render2D& render) const {
    renderBubble(field, render, 1, false);
}

void ChipViewMundane::renderBubblePost(GameField* field, kestrel::Render2D& render) const {
    renderBubble(field, render, FrontAlpha, true);
}

void ChipViewMundane::renderBubble(GameField* field, kestrel::Render2D& render, double alpha,
                                   bool shine) const {
    // This is also the null check: isBubbly is false without a field, so field can be dereferenced
    // below.
    if (!isBubbly(field))
        return;
    BubbleMatrices matrices;
    bubbleMatrices(matrices);
    GameFieldResources& resources = field->resources;
    render.pushColor(1, 1, 1, alpha, 1);
    render.pushMatrix(kestrel::Matrix2D::Scale(BubbleScale, BubbleScale));
    render.pushMatrix(matrices.bubble);
    render.render(resources.chipBubble1_1.get());
    render.popMatrix();
    // The colour is popped before the shines, so alpha fades the body alone. The shines are
    // likewise free of the body's stretch and turn but stay under BubbleScale, which the last pop
    // removes.
    render.popColor();
    if (shine) {
        render.pushMatrix(matrices.shine2);
        render.render(resources.chipBubble2.get());
        render.popMatrix();
        render.pushMatrix(matrices.shine3);
        render.render(resources.chipBubble3.get());
        render.popMatrix();
    }
    render.popMatrix();
}

}  // namespace match3
