/*
 * Maps ids and parameters to shared tile kind objects, so callers get references they do not own.
 * Read takes the id first, then only the keys which that kind needs, and hands them to the
 * matching lookup.
 */
#include "match3/level/tile/TileRegistry.h"

#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/TileLayer.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGolden.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileIce.h"
#include "match3/level/tile/TileJam.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileSimple.h"
#include "serialize/IRead.h"

namespace match3 {

const TileType& TileRegistry::Gum() {
    static const TileType* gum = new TileSimple(TileType::ID_GUM, TileLayer::Gum);
    return *gum;
}

const TileType& TileRegistry::Jam() {
    static const TileType* jam = new TileJam(TileType::ID_JAM);
    return *jam;
}

const TileType& TileRegistry::Golden(int32_t level) {
    return TileGolden::WithLevel(level);
}
const TileType& TileRegistry::Ice(int32_t level) {
    return TileIce::WithLevel(level);
}

const TileType& TileRegistry::Road(int32_t mask, bool built) {
    return built ? static_cast<const TileType&>(TileRoad::GetBuilt(mask))
                 : TileRoad::GetBroken(mask);
}

const TileType* TileRegistry::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    if (id) {
        if (*id == TileType::ID_JAM)
            return &Jam();
        if (*id == TileType::ID_GUM)
            return &Gum();
        if (*id == TileType::ID_GRASS)
            return &TileGrass::Instance();
        // A known id that yields no kind, so callers must check for null; TileTemplate::Read turns
        // it into no template.
        if (*id == TileType::ID_JAMRECEIVER)
            return nullptr;
        // A missing level counts as 0; one out of range raises LevelDataError, not this method's
        // LevelParseError.
        if (*id == TileType::ID_ICE)
            return &Ice(read.readInt("level", 0));
        if (*id == TileType::ID_GOLDEN)
            return &Golden(read.readInt("level", 0));
        if (*id == TileType::ID_ROAD) {
            const int32_t value = read.readInt("mask", 0);
            // One stored number carries both parts: 21 splits into sides 5 and the built bit 16,
            // and higher bits are dropped.
            return &Road(value & 15, (value & TileRoad::BUILT_BIT) != 0);
        }
        if (*id == TileType::ID_BELT)
            return &TileBelt::Get(read.readInt("from", TileBelt::DIR_RIGHT),
                                  read.readInt("to", TileBelt::DIR_DOWN));
    }
    throw LevelParseError("invalid_tile_id", "invalid tile id '" + (id ? *id : "null") + "'");
}

}  // namespace match3
