#pragma once
// The liquid record of one position: which liquid (`type`) and the level of that liquid at
// which the position is flooded. Pooled: Make takes a record from the class's free list,
// dispose puts it back, after which the former holder must not use it.

#include <cstdint>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class LiquidCell {
public:
    // Level 0, type 0.
    static LiquidCell* Make();
    void dispose();

    // Stores both; whether either differed from before.
    bool setLiquidValue(int32_t level, int32_t type);
    // "level", then "type".
    void store(kestrel::IStore& store) const;
    // "level" and "type", each 0 when absent.
    void read(kestrel::IRead& read);

    int32_t level = 0;
    int32_t type = 0;
};

}  // namespace match3
