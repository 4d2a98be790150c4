#pragma once
// Base of the tile kinds: interned, immutable pieces that lie in a cell under its chip,
// compared by identity. Each kind answers its tile layer and stores "id" followed by its
// own keys.

#include <cstdint>
#include <string>
#include <string_view>

#include "match3/level/PieceType.h"

namespace kestrel {
class IStore;
}

namespace match3 {

class TileType : public PieceType {
public:
    static constexpr std::string_view ID_GOLDEN = "golden";
    static constexpr std::string_view ID_GRASS = "grass";
    static constexpr std::string_view ID_ROAD = "road";
    static constexpr std::string_view ID_JAM = "jam";
    static constexpr std::string_view ID_JAMRECEIVER = "jam_receiver";
    static constexpr std::string_view ID_ICE = "ice";
    static constexpr std::string_view ID_BELT = "belt";
    static constexpr std::string_view ID_GUM = "gum";

    using PieceType::PieceType;

    // The tile layer (a TileLayer value).
    virtual int32_t getLayer() const = 0;
};

}  // namespace match3
