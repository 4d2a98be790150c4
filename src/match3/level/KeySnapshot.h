#pragma once
// The ascending key list of a spiral-keyed map (its keysInto), taken when a visit starts.
// Visits of the level's sets walk such a list and look every key up again, so records removed
// during the visit are skipped and records added are not visited. Each live snapshot has a
// list of its own from a small stack of reused lists, so a visit that starts another visit
// inside it (of the same set or another) never disturbs the outer one, and steady-state visits
// allocate nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

class KeySnapshot {
public:
    template <class Map>
    explicit KeySnapshot(const Map& map) : keys_(acquire()) {
        map.keysInto(keys_);
    }
    ~KeySnapshot() { release(); }
    KeySnapshot(const KeySnapshot&) = delete;
    KeySnapshot& operator=(const KeySnapshot&) = delete;

    const std::vector<int32_t>& keys() const { return keys_; }

private:
    static std::vector<int32_t>& acquire();
    static void release();

    std::vector<int32_t>& keys_;
};

}  // namespace match3
