/*
 * Measures the time from readiness to the first move and queues it for the scripts.
 */
#include "match3/game/field/callback/MoveTimings.h"

#include <algorithm>

#include "match3/game/field/callback/GameFieldCallback.h"
#include "platform/Platform.h"

namespace match3 {

void MoveTimings::onReadyToMove() {
    lastTimestamp_ = kestrel::platform::Platform::clock().nowMs();
    hadMove_ = false;
}

void MoveTimings::onMoveSubmitted() {
    if (lastTimestamp_ == 0 || hadMove_)
        return;
    // Set before the range check, so a dropped time also uses up this readiness.
    hadMove_ = true;
    const int64_t elapsed = kestrel::platform::Platform::clock().nowMs() - lastTimestamp_;
    if (elapsed < 0 || elapsed >= MaxThreshold)
        return;
    // 1239 ms is queued as 123, and 400000 ms is capped and queued as 30000.
    timings_.push_back(static_cast<int32_t>(std::min(elapsed, MaxTiming) / 10));
    if (timings_.size() > SendBatchThreshold)
        submit();
}

void MoveTimings::submit() {
    if (timings_.empty())
        return;
    std::vector<int32_t> sent = std::move(timings_);
    timings_.clear();
    callback_.submitTimings(sent);
}

}  // namespace match3
