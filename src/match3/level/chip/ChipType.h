#pragma once
// Base of the chip kinds: interned, immutable objects found by id and parameters and compared
// by identity. A kind stores "id" followed by its own keys. Kinds without parameters are plain
// ChipType instances.

#include <string>
#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class ChipType {
public:
    explicit ChipType(std::string_view id) : id_(id) {}
    ChipType(const ChipType&) = delete;
    ChipType& operator=(const ChipType&) = delete;
    virtual ~ChipType() = default;

    // A readable name for logs and tools.
    virtual std::string getName() const { return id_; }
    const std::string& id() const { return id_; }
    // "id" as a string id, then the kind's own keys.
    void store(kestrel::IStore& store) const;

protected:
    virtual void storeData(kestrel::IStore&) const {}

private:
    std::string id_;
};

}  // namespace match3
