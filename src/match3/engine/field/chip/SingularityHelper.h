#pragma once
// The random order in which a singularity deals its explosion times out to its chips: one
// shared instance whose two vectors are reused by every singularity. Entries past the current
// count keep older values and are never read.

#include <cstdint>
#include <vector>

namespace match3 {

class Chip;
class EngineCell;
class EngineRNG;

class SingularityHelper {
public:
    static SingularityHelper Instance;

    void begin() {}
    // index[0 .. n - 1] becomes a permutation of 0 .. n - 1: the identity, then for each i one
    // draw j = nextInt(n) and entries i and j exchanged. The chips and cells are not consulted.
    void sort(EngineRNG& rng, const std::vector<Chip*>& chips, int32_t n,
              const EngineCell* firstCell, const EngineCell* secondCell);
    // Makes room for n explosion times by slot.
    void reserveTimings(int32_t n);

    std::vector<int32_t> index;
    std::vector<int32_t> timings;
};

}  // namespace match3
