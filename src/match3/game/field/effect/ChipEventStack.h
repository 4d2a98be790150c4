#pragma once
// The engine's chip events being triggered, innermost on top: an event a chip triggers may make
// another chip trigger one before it ends, and the destruction and mechanics reports ask which
// event (and whose chip) caused what they show.

#include <utility>
#include <vector>

namespace match3 {

class Chip;
class ChipEvent;

class ChipEventStack {
public:
    void push(Chip* chip, const ChipEvent* event) {
        outer_.emplace_back(event_, target_);
        event_ = event;
        target_ = chip;
    }
    // The event before the current one comes back; nothing is current past the outermost.
    void pop() {
        if (outer_.empty()) {
            clear();
            return;
        }
        event_ = outer_.back().first;
        target_ = outer_.back().second;
        outer_.pop_back();
    }
    void clear() {
        outer_.clear();
        event_ = nullptr;
        target_ = nullptr;
    }
    // The event being triggered and its chip; null outside chip events.
    const ChipEvent* event() const { return event_; }
    Chip* target() const { return target_; }

private:
    const ChipEvent* event_ = nullptr;
    Chip* target_ = nullptr;
    std::vector<std::pair<const ChipEvent*, Chip*>> outer_;
};

}  // namespace match3
