#pragma once
// A plate kind: an interned, immutable piece on a border between two cells, compared by
// identity. Made only by PlateRegistry.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class PlateType {
public:
    PlateType(std::string_view id, int32_t level) : id_(id), level_(level) {}
    PlateType(const PlateType&) = delete;
    PlateType& operator=(const PlateType&) = delete;

    std::string getName() const { return id_; }
    int32_t level() const { return level_; }
    const std::string& id() const { return id_; }
    // "id" as a string id, then "level", always.
    void store(kestrel::IStore& store) const;

private:
    std::string id_;
    int32_t level_;
};

}  // namespace match3
