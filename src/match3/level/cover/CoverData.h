#pragma once
// Base of the per-instance data records that some cover templates carry. A record belongs to
// one template; dispose resets it and returns it to its class's free list.

#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class CoverData {
public:
    virtual ~CoverData() = default;

    virtual void dispose() = 0;
    // The data id stored under "id".
    virtual std::string_view getID() const = 0;
    // The record's own keys.
    virtual void store(kestrel::IStore& store) const = 0;
};

}  // namespace match3
