#pragma once
// The pieces the engine's waves bring in from outside the board; it shows nothing yet, the
// wave views come later.
// Issue 60 builds the rest.

namespace match3 {

class WaveSpawner {
public:
    void reset() {}
};

}  // namespace match3
