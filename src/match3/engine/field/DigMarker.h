#pragma once
// The dig marker of level scripts.

namespace match3 {

class DigMarker {
public:
    // Inactive, with no zone and no side.
    void initialize() {}
};

}  // namespace match3
