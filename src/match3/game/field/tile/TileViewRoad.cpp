/*
 * Draws a road cell from its joined sides and a random debris choice. Make picks the variant once
 * and starts with all sides joined; a tile update replaces the mask with one read from the
 * engine's road tiles. Drawing uses only these two stored values and the field's road tileset, so
 * a change in neighbouring roads shows after the next tile update.
 */
#include "match3/game/field/tile/TileViewRoad.h"

#include <algorithm>

#include "display/atlas/SpriteTemplate.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TileViewRoad>& Pool() {
    return kestrel::FreeList<TileViewRoad>::Immortal();
}

// The road of the engine cell at the place, shown or not; null without one.
const RoadTile* RoadAt(GameField& field, int32_t row, int32_t column) {
    if (!field.engine)
        return nullptr;
    const EngineCell* cell = field.engine->field().getAnyCell(row, column);
    if (cell == nullptr)
        return nullptr;
    return dynamic_cast<const RoadTile*>(cell->tiles.find(Tile::LayerRoad));
}

}  // namespace

TileViewRoad* TileViewRoad::Make(bool built) {
    TileViewRoad* view = Pool().Take();
    view->initializeTileView(SortLayer::TileRoad);
    view->built_ = built;
    view->mask_ = 15;
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    view->variant_ = 0;
    // Usually one random value is taken, and a second only when the first is above 0.8. The min
    // keeps a draw of exactly 1 within MaxVariant.
    if (random.uniform() > 0.8)
        view->variant_ =
            std::min(MaxVariant, static_cast<int32_t>(random.uniform() * (MaxVariant + 1.0)));
    return view;
}

int32_t TileViewRoad::ConnectionMask(GameField& field, int32_t row, int32_t column) {
    struct Way {
        const Side* side;
        int32_t bit;
    };
    static const Way ways[] = {{&Side::Left, MaskLeft},
                               {&Side::Right, MaskRight},
                               {&Side::Top, MaskTop},
                               {&Side::Bottom, MaskBottom}};
    // The road here may be missing; a neighbour that walks towards this cell still sets its bit.
    const RoadTile* own = RoadAt(field, row, column);
    int32_t mask = 0;
    for (const Way& way : ways) {
        const RoadTile* next =
            RoadAt(field, row + way.side->offsetRow, column + way.side->offsetColumn);
        if (next == nullptr)
            continue;
        // One direction is enough. If the left road walks right into this cell and this road walks
        // down to another road, the mask is 1 + 8 = 9.
        const bool out = own != nullptr && own->hasWalkTo(*way.side);
        const bool in = next->hasWalkTo(Side::Opposite(*way.side));
        if (out || in)
            mask |= way.bit;
    }
    return mask;
}

void TileViewRoad::updateTile(GameField& field, int32_t row, int32_t column) {
    mask_ = ConnectionMask(field, row, column);
}

void TileViewRoad::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // With no joined side the debris piece is left out too.
    if (field == nullptr || mask_ == 0)
        return;
    const TilesetResources& road = field->resources.roadTiles;
    if (const kestrel::SpriteTemplate* base = road.getBaseTile(0, mask_, 0))
        base->render(render);
    if (variant_ == 0 || road.debris.empty() || !road.debris[0] || road.debris[0]->empty())
        return;
    const TilesetResources::SpriteList& pieces = *road.debris[0];
    // The variant is reduced to the list's length only here, so it need not know the tileset:
    // variant 10 with 4 pieces takes piece 2. The empty list was ruled out above, which keeps the
    // modulo from dividing by zero.
    const auto& piece = pieces[static_cast<size_t>(variant_) % pieces.size()];
    if (piece)
        piece->render(render);
}

// Make takes fresh random values here as well; overwriting the variant keeps the copy's debris the
// same as the original's.
ObjectView* TileViewRoad::clone() const {
    TileViewRoad* copy = Make(built_);
    copy->mask_ = mask_;
    copy->variant_ = variant_;
    return copy;
}

void TileViewRoad::dispose() {
    if (!kestrel::FreeList<TileViewRoad>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
