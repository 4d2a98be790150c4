#pragma once
// The behaviour of a prize wheel the scripts draw: the wheel image, the flexible arrow above
// it, the container of the seven pins on the rim, and the prize icons. Made with those nodes,
// it places the pins and the arrow, simulates the whole spin at once from a random start
// (WheelModel) and shows the start of the track; after spin() its per-frame update plays the
// recorded track back at double speed, turning the wheel image and the pin container and
// deflecting the arrow. The sector the wheel stops on is known from creation on; the caller
// cannot choose it.
//
// The node appends itself to the wheel image as its last child and has no picture of its
// own. The wheel image is reached as the node's parent rather than held: a child holding its
// parent would keep both alive. The arrow and the pin container are held until the node is
// disposed; the pins are only placed. Nodes disposed by their owner meanwhile are left alone.
//
// The scripts make it with "CreateWheel" of "core.game.match3", whose Lua type
// "FortuneWheel" bridges its four methods.
//
// The start rotation is (2 pi / 7) k for a k drawn uniformly from 0 to 6 and the initial
// speed 20 + 20 u radians per second for u uniform in [0, 1), both from the platform's random
// source, k first.

#include <cstdint>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/wheel/WheelModel.h"
#include "match3/game/wheel/WheelSpinData.h"

namespace match3 {

class FortuneWheel : public kestrel::DisplayObject {
public:
    static constexpr int32_t PinCount = 7;
    // The pins' angles in degrees, counter-clockwise from the right with y up; pin i bounds
    // sectors i - 1 and i.
    static constexpr double PinAngles[PinCount] = {63.6, 6, -43.5, -95, -139.6, 170.5, 120};
    // How far from the centre the prize icons stand.
    static constexpr double RewardDistance = 180;

    void spin() { spinning_ = true; }
    bool spinning() const { return spinning_; }
    // The sector (0 to 6) the spin ends on, from creation on.
    int32_t getFinalSector() const { return data_.getFinalSector(); }
    // Places the icon on the bisector of sector `idx`, 180 px from the centre in the pin
    // container's unrotated frame, turned to face outwards. An index outside 0 to 6 raises
    // the RangeError "sector must be 0 to 6"; a disposed icon, "a disposed reward icon cannot
    // be placed".
    void setReward(int32_t idx, kestrel::DisplayObject& icon);
    // True once spun and the recorded spin counts as finished (a second of playback before
    // the track's end, where the wheel creeps to its stop).
    bool isFinished() const { return spinning_ && data_.isFinished(); }
    // When spinning, moves the playback on to the finish frame (never back) and shows it.
    void advanceToFinish();

    const WheelModel& model() const { return model_; }
    const WheelSpinData& spinData() const { return data_; }
    // The pins' positions as placed at creation.
    const std::vector<kestrel::Point2D>& pinPositions() const { return positions_; }

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    // Lets go of the arrow and the pin container, then disposes the node.
    void dispose() override;

protected:
    // `pins` must hold seven nodes, else the error "expected 7 pins"; none of the nodes may be
    // disposed ("the wheel's nodes must not be disposed"). Nothing is changed on a refusal.
    FortuneWheel(kestrel::DisplayObject& wheelImage, kestrel::DisplayObject& arrowImage,
                 kestrel::DisplayObject& pinContainer,
                 const std::vector<kestrel::DisplayObject*>& pins);
    ~FortuneWheel() override = default;
    friend class kestrel::DisplayObject;

private:
    // The track's current values on the wheel image, the pin container and the arrow.
    void show();

    WheelModel model_;
    WheelSpinData data_;
    kestrel::DisplayObjectRef arrow_;
    kestrel::DisplayObjectRef container_;
    std::vector<kestrel::Point2D> positions_;
    bool spinning_ = false;
};

}  // namespace match3
