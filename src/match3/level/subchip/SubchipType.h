#pragma once
// Base of the subchip kinds: interned, immutable pieces that lie under the chip of a cell,
// compared by identity. A kind stores "id" followed by its own keys.

#include <string>
#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class SubchipType {
public:
    explicit SubchipType(std::string_view id) : id_(id) {}
    SubchipType(const SubchipType&) = delete;
    SubchipType& operator=(const SubchipType&) = delete;
    virtual ~SubchipType() = default;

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
