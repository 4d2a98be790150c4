#pragma once
// Delivers a tile timer id to its tile at a tick, on the normal layer. The event holds the
// tile by generation, so a tile disposed (and maybe handed out again) while the event is still
// queued is never acted on. Pooled.

#include "match3/engine/event/Event.h"
#include "match3/engine/event/PoolRef.h"

namespace match3 {

class Tile;
class TileEventID;

class EventTile : public Event {
public:
    static EventTile* Make(Tile* tile, const TileEventID& eventID);

    void process(Match3Engine& engine, int32_t timestamp) override;
    Tile* tile() const { return tile_.get(); }
    const TileEventID* eventID() const { return eventID_; }

protected:
    void dispose() override;

private:
    BasePoolRef<Tile> tile_;
    const TileEventID* eventID_ = nullptr;
};

}  // namespace match3
