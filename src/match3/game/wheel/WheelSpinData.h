#pragma once
// The recorded spin of a fortune wheel: one (wheel rotation, arrow deflection) pair per
// simulated frame of 1/60 s, and its playback. At playback time t the values are those of
// frame floor(60 t) blended linearly towards the next frame; from the last frame on (and on
// a track of one frame) the last values are held, before the first (a negative t) the first.
// The spin counts as finished once the playback is past the finish frame, or at the track's
// end; the finish frame is set once, the first call of setFinished fixing it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

class WheelSpinData {
public:
    static constexpr double FrameRate = 60;

    void addPoint(double rotation, double arrowRotation);
    // Finish frame = frames recorded - offset, at least 0; only the first call counts.
    void setFinished(int32_t offset);
    void setFinalSector(int32_t sector) { finalSector_ = sector; }
    int32_t getFinalSector() const { return finalSector_; }

    void advance(double dt) { t_ += dt; }
    bool isFinished() const;
    // 0 on an empty track.
    double getWheelRotation() const { return valueAt(rotations_); }
    double getArrowRotation() const { return valueAt(arrows_); }
    // Moves the playback on to the finish frame; never back.
    void advanceToFinish();

    double time() const { return t_; }
    int32_t finishFrame() const { return finishFrame_; }
    size_t frames() const { return rotations_.size(); }
    double rotationAt(size_t frame) const { return rotations_[frame]; }
    double arrowRotationAt(size_t frame) const { return arrows_[frame]; }

private:
    double valueAt(const std::vector<double>& values) const;

    std::vector<double> rotations_;
    std::vector<double> arrows_;
    double t_ = 0;
    int32_t finishFrame_ = -1;
    int32_t finalSector_ = 0;
};

}  // namespace match3
