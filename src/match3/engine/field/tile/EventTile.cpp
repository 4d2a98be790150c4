/*
 * Carries a timer id from the engine's event queue to the tile's processTick, and does nothing
 * when the tile is gone by then.
 */
#include "match3/engine/field/tile/EventTile.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/tile/Tile.h"
#include "utils/FreeList.h"

namespace match3 {

EventTile* EventTile::Make(Tile* tile, const TileEventID& eventID) {
    EventTile* event = kestrel::FreeList<EventTile>::Immortal().Take();
    event->tile_ = BasePoolRef<Tile>(tile, tile->poolGeneration());
    // Only the address is kept, so the id must outlive the event, as the static
    // Tile::ProtectionEndID does.
    event->eventID_ = &eventID;
    return event;
}

void EventTile::process(Match3Engine& engine, int32_t timestamp) {
    if (Tile* t = tile_.get())
        t->processTick(timestamp, engine.field(), *eventID_);
}

void EventTile::dispose() {
    Event::dispose();
    tile_.reset();
    eventID_ = nullptr;
    kestrel::FreeList<EventTile>::Immortal().Give(this);
}

}  // namespace match3
