#pragma once
// The decor objects of the board (pure scenery the level places).

namespace match3 {

class DecorSet {
public:
    void reset() {}
};

}  // namespace match3
