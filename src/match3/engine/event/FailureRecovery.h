#pragma once
// What a turn command that fails half-way leaves owned by nobody: the hit descriptors, hit
// queues and match groups that the unwound calls had made and would have given back before
// returning, and the chips they had made and not yet put on the board. The engine marks the
// program's take count when an outermost command begins (no cost beyond reading a counter), notes
// at the failure which objects of those kinds were taken since and are still handed out, and at the
// next reset gives back those that no owner released meanwhile, each once.

#include <cstdint>
#include <vector>

#include "match3/engine/event/PoolRef.h"

namespace match3 {

class Chip;
class HitQueue;
class HitSource;
class MatchGroup;

class FailureRecovery {
public:
    // An outermost command begins.
    void begin();
    // The command failed: notes what it took and still holds.
    void capture();
    // The groups no event owns any longer, while their cells are still live: called once the
    // queue released its events.
    void releaseGroups();
    // The chips, hit queues and descriptors, once every owner released its own.
    void release();

private:
    uint64_t mark_ = 0;
    std::vector<PoolRef<HitSource>> hits_;
    std::vector<PoolRef<HitQueue>> queues_;
    std::vector<PoolRef<MatchGroup>> groups_;
    std::vector<BasePoolRef<Chip>> chips_;
};

}  // namespace match3
