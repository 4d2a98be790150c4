#pragma once
// A generator standing in for chips that arrive along a derived edge.

namespace match3 {

class Field;

class PseudoGenerator {
public:
    void adjust(Field&) {}
    void dispose() { delete this; }
};

}  // namespace match3
