#pragma once
// The named generators that level scripts define for the generator sequences.

namespace match3 {

class GeneratorContext {
public:
    void reset() {}
};

}  // namespace match3
