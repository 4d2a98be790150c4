#pragma once
// Counts the objects alive in the process that hold a LiveCount<Tag>, in every engine. A pass
// over the board that only such chips answer is skipped while none lives; pooled chips count
// while idle too, which only keeps the pass.

#include <cstdint>

namespace match3 {

template <class Tag>
class LiveCount {
public:
    LiveCount() { ++live_; }
    LiveCount(const LiveCount&) { ++live_; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --live_; }

    static bool any() { return live_ != 0; }

private:
    static inline int32_t live_ = 0;
};

}  // namespace match3
