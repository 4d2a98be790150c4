#pragma once
// The slow squash and stretch of an awake bird: three layers of weight 1 on its view transform
// (a multiplying one on scale x, a multiplying one on scale y, an adding one on y) driven by a
// phase that goes once round per period. The two scales multiply to 1, so the bird keeps its
// area, and at the phases 0 and 0.5 all three layers are neutral (1, 1 and 0).
//
// The layers are made once per bird life and written every frame without allocating; the
// transform's reset detaches them, after which release lets them go.

namespace kestrel {
class NumberLayer;
class PropTransform2D;
}  // namespace kestrel

namespace match3 {

class BirdBreath {
public:
    static constexpr double Period = 2;
    static constexpr double Power = 0.015;
    static constexpr double OffsetY = 70;

    // Where a step took the phase.
    enum class Step {
        // Past 1 from above one half to below it.
        Wrapped,
        // Over one half of the cycle without wrapping.
        CrossedHalf,
        // Inside the same half.
        Within,
    };

    BirdBreath() = default;
    BirdBreath(const BirdBreath&) = delete;
    BirdBreath& operator=(const BirdBreath&) = delete;

    // Appends the three neutral layers to the transform.
    void make(kestrel::PropTransform2D& view);
    // Gives the layers up once the transform's reset has detached them.
    void release();

    // Breathing from the phase 0, the layers neutral.
    void start();
    // Not breathing, the phase 0, the layers neutral.
    void stop();
    // Breathing on from the phase as it is (a bird that is made awake).
    void resume() { breathing_ = true; }
    // Moves the phase on by the time, modulo 1.
    Step advance(double dt);
    // Writes the layers for the current phase.
    void apply();

    bool breathing() const { return breathing_; }
    double phase() const { return phase_; }
    void setPhase(double phase) { phase_ = phase; }
    // Null while no layers are made.
    const kestrel::NumberLayer* scaleXLayer() const { return scaleX_; }
    const kestrel::NumberLayer* scaleYLayer() const { return scaleY_; }
    const kestrel::NumberLayer* offsetYLayer() const { return offsetY_; }

private:
    void neutral();

    kestrel::NumberLayer* scaleX_ = nullptr;
    kestrel::NumberLayer* scaleY_ = nullptr;
    kestrel::NumberLayer* offsetY_ = nullptr;
    bool breathing_ = false;
    double phase_ = 0;
};

}  // namespace match3
