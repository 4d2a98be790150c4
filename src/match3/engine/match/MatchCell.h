#pragma once
// One cell of a match group: an entry of the group's doubly linked list. Pooled.

#include <cstdint>

namespace match3 {

class EngineCell;

class MatchCell {
public:
    static MatchCell* Make(EngineCell* cell);
    void dispose();

    EngineCell* cell = nullptr;
    MatchCell* nextCell = nullptr;
    MatchCell* prevCell = nullptr;
    bool got_hit = false;
    int32_t submatch_id = 0;
};

}  // namespace match3
