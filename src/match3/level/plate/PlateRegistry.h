#pragma once
// The plate kinds: the blocker, the solid plate and the triple blocker of levels 0 to 2,
// all made together with the registry and never freed.

#include <cstdint>

namespace kestrel {
class IRead;
}

namespace match3 {

class PlateType;

class PlateRegistry {
public:
    // The number of triple blocker levels (0 to 2).
    static constexpr int32_t TripleBlockerMaxLevel = 3;

    static const PlateType& Blocker();
    static const PlateType& Solid();
    // LevelParseError "invalid_bound_level" outside 0 to 2.
    static const PlateType& TripleBlocker(int32_t level);
    // The kind stored in the current object, or none for an id that is not a plate id.
    static const PlateType* Read(kestrel::IRead& read);
};

}  // namespace match3
