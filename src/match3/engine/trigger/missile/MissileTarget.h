#pragma once
// The answer of one missile target search: the cell to fly to and the piece aimed at there
// (a chip or a cover, or neither for a plain cell). One shared instance holds the last answer
// until the next successful search refills it.

namespace match3 {

class Chip;
class Cover;
class EngineCell;

class MissileTarget {
public:
    void reset() {
        cell = nullptr;
        chip = nullptr;
        cover = nullptr;
    }

    EngineCell* cell = nullptr;
    // At most one of the two is set.
    Chip* chip = nullptr;
    Cover* cover = nullptr;
};

}  // namespace match3
