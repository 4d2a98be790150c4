/*
 * Interns garden cells by colour number and flower flag. Get checks the colour, then creates the
 * kind on first request and returns that object for every later equal request.
 */
#include "match3/level/cover/CoverTypeGarden.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeGarden::CoverTypeGarden(int32_t color, bool flower)
    : CoverType(ID_GARDEN), color_(color), flower_(flower) {}

const CoverTypeGarden& CoverTypeGarden::Get(int32_t color, bool flower) {
    // Keeps the slot computed below inside the eight entries of the table.
    if (color < 0 || color >= NumColors)
        throw LevelDataError("invalid_garden_color",
                             "invalid garden color " + std::to_string(color));
    static auto* table = new std::array<const CoverTypeGarden*, NumColors * 2>();
    // Two slots per colour, without the flower first: colour 2 is slot 4 without and slot 5 with
    // it.
    const CoverTypeGarden*& slot = (*table)[static_cast<size_t>(color * 2 + (flower ? 1 : 0))];
    if (!slot)
        slot = new CoverTypeGarden(color, flower);
    return *slot;
}

int32_t CoverTypeGarden::getLayer() const {
    return CoverLayer::Garden;
}

void CoverTypeGarden::storeData(kestrel::IStore& store) const {
    store.storeInt("color", color_);
    store.storeBoolean("flower", flower_);
}

}  // namespace match3
