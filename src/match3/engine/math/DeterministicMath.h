#pragma once
// Transcendental functions that give the same bits on every build. The platform's exp is not
// correctly rounded and differs between C libraries, and the drag tables built from it must
// be the same integers everywhere (replays from other devices depend on them). These use
// only additions, multiplications, divisions and exact power-of-two scaling, which IEEE 754
// defines exactly; tests/tools/drag_golden.py performs the same operations in the same order.

namespace match3 {

struct DeterministicMath {
    // e^x within a few units in the last place; 0 below -745, infinity above 709.8.
    static double exp(double x);
};

}  // namespace match3
