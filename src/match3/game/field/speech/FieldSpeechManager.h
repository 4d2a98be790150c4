#pragma once
// The speech bubbles of a field's characters. A modal bubble holds the engine while it is
// queued or shown; it shows for its time, then the next one does. The bubbles' pictures come
// later; this keeps their queue and timing.
// Issue 71 builds the rest.

#include <deque>
#include <string>

namespace match3 {

class FieldSpeechManager {
public:
    struct Bubble {
        std::string text;
        double seconds = 0;
        bool modal = false;
    };

    // A bubble whose time is not a positive finite number shows for one frame.
    void queue(Bubble bubble) { bubbles_.push_back(std::move(bubble)); }
    void update(double dt);
    // A modal bubble is queued or shown.
    bool isBlocking() const;
    void reset() { bubbles_.clear(); }
    void clearAll() { bubbles_.clear(); }
    size_t queued() const { return bubbles_.size(); }

private:
    std::deque<Bubble> bubbles_;
};

}  // namespace match3
