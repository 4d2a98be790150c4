#pragma once
// The motion of one chip object on the board, for now only its resting part: placing it at a
// cell's centre, the stretch matrix its view is drawn with (the identity while nothing moves)
// and the calls its owner makes every frame. Falls, bounces and portal passes join it later;
// the owner already reads everything through this class.

#include <cstdint>

#include "math/Matrix2D.h"

namespace match3 {

class FieldObject;

class ChipMovement {
public:
    static constexpr int32_t STATE_STAY = 0;
    static constexpr int32_t STATE_FALL = 1;
    static constexpr int32_t STATE_BOUNCE_SQUASH = 2;
    static constexpr int32_t STATE_BOUNCE_JUMP = 3;

    explicit ChipMovement(FieldObject& owner) : owner_(owner) {}
    ChipMovement(const ChipMovement&) = delete;
    ChipMovement& operator=(const ChipMovement&) = delete;

    // At rest, unstretched.
    void initialize();
    void advance(double dt);
    // Ends every motion at once.
    void finish();
    // Ends every motion and stands the owner at the cell's centre.
    void placeAt(int32_t row, int32_t column);
    void alignForMatch() {}
    void dispose();

    bool isFalling() const { return state_ == STATE_FALL; }
    bool isStationary() const { return state_ == STATE_STAY; }
    int32_t state() const { return state_; }

    // The current stretch of the chip's picture.
    kestrel::Matrix2D stretchMatrix;

private:
    FieldObject& owner_;
    int32_t state_ = STATE_STAY;
};

}  // namespace match3
