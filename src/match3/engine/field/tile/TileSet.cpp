/*
 * Links and unlinks the tiles of one cell and answers questions about the cell by walking them
 * from the top down. put and extract also set and clear each tile's pointer back to the cell,
 * which their assertions test. The queries stop at the first tile that settles the answer, so an
 * empty stack lets sight and cover growth through but accepts no hit.
 */
#include "match3/engine/field/tile/TileSet.h"

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/tile/Tile.h"

namespace match3 {

void TileSet::put(Tile* tile) {
    Match3Engine::Assert(tile->cell_ == nullptr, "tile must not be in cell");
    const int32_t layer = tile->getLayer();
    // link is the address of the pointer to rewrite, so the top needs no case of its own: putting
    // layer 3 between layers 1 and 5 stops at the next of layer 1.
    Tile** link = &top;
    while (*link && (*link)->getLayer() < layer)
        link = &(*link)->next;
    // Tested before anything is linked, so the throw leaves stack and tile as they were.
    if (*link && (*link)->getLayer() == layer) {
        throw EngineError("duplicate_tile", "Duplicate tile on layer " + std::to_string(layer),
                          "EngineInternalError");
    }
    tile->next = *link;
    *link = tile;
    tile->cell_ = &cell_;
}

void TileSet::extract(Tile* tile) {
    Match3Engine::Assert(tile->cell_ == &cell_, "tile must be in this cell");
    for (Tile** link = &top; *link; link = &(*link)->next) {
        if (*link == tile) {
            *link = tile->next;
            break;
        }
    }
    tile->next = nullptr;
    tile->cell_ = nullptr;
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
        // next is read before dispose, after which the tile may no longer be touched.
        Tile* following = tile->next;
        tile->next = nullptr;
        tile->dispose();
        tile = following;
    }
}

bool TileSet::canSeeThroughAll(Field& field) const {
    for (Tile* t = top; t; t = t->next) {
        if (!t->canSeeThrough(field))
            return false;
    }
    return true;
}

bool TileSet::willAcceptHit(Field& field, const HitSource& hitSource) const {
    for (Tile* t = top; t; t = t->next) {
        // A tile gets to accept the hit before it is asked whether the hit may pass to the tiles
        // below it.
        if (t->willAcceptHit(field, hitSource))
            return true;
        if (!t->canActThrough(field))
            return false;
    }
    return false;
}

bool TileSet::willAcceptCoverGrow(Field&) const {
    for (Tile* t = top; t; t = t->next) {
        if (t->willAcceptChocolate() == 0)
            return false;
    }
    return true;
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
