#include "match3/level/tile/TileTemplateSet.h"

#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

void TileTemplateSet::put(TileTemplate* tile) {
    if (!tile)
        return;
    const int32_t layer = tile->type->getLayer();
    TileTemplate* before = nullptr;
    TileTemplate* current = top;
    while (current) {
        const int32_t l = current->type->getLayer();
        if (l == layer) {
            TileTemplate* successor = current->next;
            current->dispose();
            current = successor;
            break;
        }
        if (l > layer)
            break;
        before = current;
        current = current->next;
    }
    tile->next = current;
    if (before)
        before->next = tile;
    else
        top = tile;
}

void TileTemplateSet::remove(TileTemplate* tile) {
    if (!tile)
        return;
    TileTemplate* before = nullptr;
    for (TileTemplate* t = top; t; before = t, t = t->next) {
        if (t != tile)
            continue;
        if (before)
            before->next = t->next;
        else
            top = t->next;
        t->next = nullptr;
        return;
    }
}

TileTemplate* TileTemplateSet::find(int32_t layer) const {
    for (TileTemplate* t = top; t; t = t->next)
        if (t->type->getLayer() == layer)
            return t;
    return nullptr;
}

void TileTemplateSet::reset() {
    TileTemplate* t = top;
    top = nullptr;
    while (t) {
        TileTemplate* successor = t->next;
        t->dispose();
        t = successor;
    }
}

}  // namespace match3
