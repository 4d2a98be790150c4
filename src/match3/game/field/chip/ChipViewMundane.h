#pragma once
// The base of the coloured chip views (normal, bomb, line, mine, omni, tint). It picks the
// picture set: the fish set ("Special") for a fish chip on a level that does not draw fish as
// bubbles, the regular set otherwise. On a level that does, a fish chip sits in an animated
// soap bubble: a kind draws renderBubblePre (the bubble's back), then its picture inside the
// contents matrix, then renderBubblePost (the bubble's front and its two shines).
//
// The bubble runs on a clock in [0, 10) that grows by half the frame time. The bubble and the
// contents follow x1 = (phase / 2) mod 1 (a 4 s period), the shines x2 = (phase / 2.5) mod 1
// (5 s); both are 0 when the clock wraps, where every curve stands at its base, so the new
// amplitude factors drawn then cause no jump. Each curve rises smoothly from its base at x = 0
// to base + amplitude at its turning point t and falls back at x = 1:
//   s(u) (y1 + (y2 - y1) f) + base,  s(u) = 3u^2 - 2u^3,  u = x / t before t, (1 - x) / (1 - t)
// from t on, f one of the eleven factors. The start phase and the factors come from the
// platform random source: only the look depends on them.

#include <array>
#include <cstdint>

#include "match3/game/field/chip/ChipView.h"

namespace kestrel {
class Render2D;
}

namespace match3 {

class GameField;
class MundaneChipResources;

class ChipViewMundane : public ChipView {
public:
    static constexpr double PhaseWrap = 10;
    static constexpr double ContentsStretch = 0.4;
    static constexpr double BubbleScale = 0.97;
    static constexpr double FrontAlpha = 0.7;
    static constexpr int32_t TrajectoryCount = 11;

    // The bubble's curves, in the order of their table.
    enum Curve : int32_t {
        Bubble1SizeX,
        Bubble1SizeY,
        Bubble1Angle,
        BubbleContentsShear,
        Bubble2X,
        Bubble2Y,
        Bubble2SizeX,
        Bubble2SizeY,
        Bubble3X,
        Bubble3Y,
        Bubble3SizeX,
        Bubble3SizeY,
        CurveCount
    };
    // A curve at x in [0, 1) with the amplitude factor f in [0, 1).
    static double SampleCurve(Curve curve, double x, double f);

    // The matrices of one moment of the bubble.
    struct BubbleMatrices {
        kestrel::Matrix2D bubble;
        kestrel::Matrix2D shine2;
        kestrel::Matrix2D shine3;
        kestrel::Matrix2D contents;
    };
    void bubbleMatrices(BubbleMatrices& out) const;

    // Whether the field draws fish chips in bubbles: the level's setting, read from the
    // engine the field shows (none without an engine).
    static bool UsesBubbles(const GameField* field);

    bool isBubbly(const GameField* field) const;
    // The picture set the chip is drawn from.
    const MundaneChipResources& getResources(const GameField& field) const;
    // Only when bubbly: the contents matrix pushed, and popped.
    void pushContentsMatrix(const GameField* field, kestrel::Render2D& render) const;
    void popContentsMatrix(const GameField* field, kestrel::Render2D& render) const;
    void renderBubblePre(GameField* field, kestrel::Render2D& render) const;
    void renderBubblePost(GameField* field, kestrel::Render2D& render) const;
    // Advances the bubble clock.
    void update(double dt) override;

    double phase() const { return phase_; }
    const std::array<double, TrajectoryCount>& trajectories() const { return trajectories_; }
    double x1() const;
    double x2() const;

    // The presenter clears it when the chip's bubble bursts.
    bool fishy = false;

protected:
    ChipViewMundane() = default;
    ~ChipViewMundane() override = default;

    // The chip view's fresh state, the fish mark, a random phase in [0, 1) and new factors.
    void initializeMundane(bool fish);

private:
    void drawTrajectories();
    void renderBubble(GameField* field, kestrel::Render2D& render, double alpha, bool shine) const;

    double phase_ = 0;
    std::array<double, TrajectoryCount> trajectories_{};
};

}  // namespace match3
