#pragma once
// Base of the tile kinds: interned, immutable pieces that lie in a cell under its chip,
// compared by identity. Each kind answers its tile layer and stores "id" followed by its
// own keys.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {
class IStore;
}

namespace match3 {

class TileType {
public:
    static constexpr std::string_view ID_GOLDEN = "golden";
    static constexpr std::string_view ID_GRASS = "grass";
    static constexpr std::string_view ID_ROAD = "road";
    static constexpr std::string_view ID_JAM = "jam";
    static constexpr std::string_view ID_JAMRECEIVER = "jam_receiver";
    static constexpr std::string_view ID_ICE = "ice";
    static constexpr std::string_view ID_BELT = "belt";
    static constexpr std::string_view ID_GUM = "gum";

    explicit TileType(std::string_view id) : id_(id) {}
    TileType(const TileType&) = delete;
    TileType& operator=(const TileType&) = delete;
    virtual ~TileType() = default;

    // "id" as a string id, then the kind's own keys.
    void store(kestrel::IStore& store) const;
    // The tile layer (a TileLayer value).
    virtual int32_t getLayer() const = 0;
    const std::string& id() const { return id_; }

protected:
    virtual void storeData(kestrel::IStore&) const {}

private:
    std::string id_;
};

}  // namespace match3
