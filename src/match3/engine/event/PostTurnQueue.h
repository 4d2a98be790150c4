#pragma once
// The delay stepper of staggered post-turn and splash activations: hands out 0, step,
// 2 x step, ... and one hit tag shared by every activation since the last reset.

#include <cstdint>

namespace match3 {

class Field;

class PostTurnQueue {
public:
    explicit PostTurnQueue(Field& field) : field_(field) {}
    PostTurnQueue(const PostTurnQueue&) = delete;
    PostTurnQueue& operator=(const PostTurnQueue&) = delete;

    void reset(int32_t step) {
        delay = 0;
        delayStep = step;
        tag_ = 0;
    }
    // The shared tag; the first read after a reset takes a fresh one from the field.
    int32_t tag();
    int32_t takeNextDelay() {
        const int32_t d = delay;
        delay += delayStep;
        return d;
    }
    // No delay taken since the reset (always true with a step of 0).
    bool isEmpty() const { return delay == 0; }
    Field& field() const { return field_; }

    int32_t delay = 0;
    int32_t delayStep = 0;

private:
    Field& field_;
    int32_t tag_ = 0;
};

}  // namespace match3
