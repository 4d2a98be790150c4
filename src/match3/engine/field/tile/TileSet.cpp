#include "match3/engine/field/tile/TileSet.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/tile/Tile.h"

namespace match3 {

void TileSet::put(Tile* tile) {
    const int32_t layer = tile->getLayer();
    Tile** link = &top;
    while (*link && (*link)->getLayer() < layer)
        link = &(*link)->next;
    if (*link && (*link)->getLayer() == layer) {
        throw EngineError("duplicate_tile", "Duplicate tile on layer " + std::to_string(layer),
                          "EngineInternalError");
    }
    tile->next = *link;
    *link = tile;
}

Tile* TileSet::find(int32_t layer) const {
    for (Tile* t = top; t; t = t->next) {
        if (t->getLayer() == layer)
            return t;
    }
    return nullptr;
}

void TileSet::reset() {
    Tile* tile = top;
    top = nullptr;
    while (tile) {
        Tile* next = tile->next;
        tile->next = nullptr;
        tile->dispose();
        tile = next;
    }
}

void TileSet::onTurnBegins(Field& field) {
    for (Tile* t = top; t; t = t->next)
        t->onTurnBegins(field);
}

void TileSet::onPreMove(Field& field) {
    for (Tile* t = top; t; t = t->next)
        t->onPreMove(field);
}

}  // namespace match3
