#pragma once
// Base of per-chip data records, owned by the chip template that carries them.

#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class ChipData {
public:
    virtual ~ChipData() = default;

    // Ends the record's use by its holder (pooled kinds return to their free list).
    virtual void dispose() = 0;
    // The data id stored under "id".
    virtual std::string_view getID() const = 0;
    // The record's own keys.
    virtual void store(kestrel::IStore&) const {}
    virtual bool comparesEqual(const ChipData&) const { return false; }

    // True when both are none, false when exactly one is, else a.comparesEqual(b).
    static bool IsSame(const ChipData* a, const ChipData* b) {
        if (!a || !b)
            return a == b;
        return a->comparesEqual(*b);
    }
};

}  // namespace match3
