#pragma once
// The input controller's own records: one TouchInput per live input (a touch point or the mouse
// pointer) and one TouchInputEvent per pending input record. Both come from class-wide pools.

#include <cmath>
#include <cstdint>
#include <limits>

#include "display/tree/DisplayObject.h"

namespace kestrel {

class UIEvent;

struct TouchInput {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();

    int32_t id = 0;
    double x = None;
    double y = None;
    bool active = false;
    bool updated = false;
    // An end of input is pending: later records for the id are ignored, since the input is
    // released when that record is processed.
    bool ending = false;
    // The node under the input, held so that it stays readable after a disposal.
    DisplayObjectRef relatedObject;

    bool hasPosition() const { return !std::isnan(x) && !std::isnan(y); }
};

struct TouchInputEvent {
    enum Type : int32_t { CANCEL = 0, BEGIN = 1, END = 2, MOVE = 3, END_INPUT = 4, USER_EVENT = 5 };

    TouchInput* touch = nullptr;
    Type type = MOVE;
    double x = TouchInput::None;
    double y = TouchInput::None;
    // The event of a user-event record, with the reference the record holds.
    UIEvent* event = nullptr;

    bool carriesCoordinates() const { return !std::isnan(x) && !std::isnan(y); }
};

}  // namespace kestrel
