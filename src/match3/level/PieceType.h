#pragma once
// The shape shared by the kinds of the pieces in a cell (chip, subchip, cover and tile kinds):
// interned, immutable objects compared by identity, with an id and a readable name, that
// store "id" followed by their own keys.

#include <string>
#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class PieceType {
public:
    explicit PieceType(std::string_view id) : id_(id) {}
    PieceType(const PieceType&) = delete;
    PieceType& operator=(const PieceType&) = delete;
    virtual ~PieceType() = default;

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
