/*
 * Interns drills by side and colour, and reads and stores them by their ids. Read resolves the ids
 * and passes the result to Get, which applies its own checks before looking up or creating the
 * drill. The side also decides which neighbour the drill covers.
 */
#include "match3/level/cover/CoverTypeDrill.h"

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Color.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeDrill::CoverTypeDrill(const Side& side, const Color& color)
    : CoverType(ID_DRILL), side_(&side), color_(&color) {}

const CoverTypeDrill& CoverTypeDrill::Get(const Side& side, const Color& color) {
    if (!side.straight)
        throw kestrel::Error("drill side is not straight");
    if (&color == &Color::Colorless)
        throw kestrel::Error("drill color is colorless");
    static auto* table = new std::vector<const CoverTypeDrill*>();
    // Four slots per colour, one for each straight side, so the side must be checked before this:
    // colour index 3 with straight index 2 is slot 14.
    const auto slot = static_cast<size_t>(color.get_index() * 4 + side.straightIndex());
    if (table->size() <= slot)
        table->resize(slot + 1, nullptr);
    if (!(*table)[slot])
        (*table)[slot] = new CoverTypeDrill(side, color);
    return *(*table)[slot];
}

const CoverTypeDrill& CoverTypeDrill::Read(kestrel::IRead& read) {
    const Color& color = Color::Parse(read.readInt("color", 0));
    const std::optional<std::string> id = read.readString("side", std::nullopt);
    const Side* side = id ? Side::Find(*id) : nullptr;
    // A missing side and an unknown one both end here, the missing one shown as null. A diagonal
    // side that is found passes this test and fails in Get.
    if (!side)
        throw LevelParseError("invalid_drill_side",
                              "invalid drill side '" + id.value_or("null") + "'");
    return Get(*side, color);
}

int32_t CoverTypeDrill::getLayer() const {
    return CoverLayer::Drill;
}

void CoverTypeDrill::getBounds(PieceBounds& out) const {
    // Start from one cell, then extend one edge. Extents are distances from the anchor, so left
    // and top are also 1, not -1.
    out.setSingle();
    if (side_ == &Side::Right)
        out.right = 1;
    if (side_ == &Side::Bottom)
        out.bottom = 1;
    if (side_ == &Side::Left)
        out.left = 1;
    if (side_ == &Side::Top)
        out.top = 1;
}

void CoverTypeDrill::storeData(kestrel::IStore& store) const {
    store.storeInt("color", color_->id);
    store.storeStringID("side", side_->id);
}

}  // namespace match3
