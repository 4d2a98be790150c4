#pragma once
// The player's think times: from each time the field becomes ready for a move to the first
// move made through its interaction, in units of 10 ms, sent to the game scripts
// ("submit_timings") in batches once more than SendBatchThreshold are queued, and when the
// match finishes. Readings of the runtime's millisecond clock (Platform::clock).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

class GameFieldCallback;

class MoveTimings {
public:
    static constexpr int64_t MaxThreshold = 86400000;
    static constexpr int64_t MaxTiming = 300000;
    static constexpr size_t SendBatchThreshold = 20;

    explicit MoveTimings(GameFieldCallback& callback) : callback_(callback) {}

    void onReadyToMove();
    // Only the first move after onReadyToMove counts; an elapsed time below 0 or at least
    // MaxThreshold is dropped, a longer one than MaxTiming counts as MaxTiming.
    void onMoveSubmitted();
    // Sends the queued think times, if any, and starts a new list.
    void submit();

    const std::vector<int32_t>& queued() const { return timings_; }

private:
    GameFieldCallback& callback_;
    int64_t lastTimestamp_ = 0;
    bool hadMove_ = false;
    std::vector<int32_t> timings_;
};

}  // namespace match3
