#pragma once
// Delivers a cover timer id to its cover at a tick, on the normal layer. The event holds the
// cover by generation, so a cover disposed (and maybe handed out again) while the event is
// still queued is never acted on. Pooled.

#include "match3/engine/event/Event.h"
#include "match3/engine/event/PoolRef.h"

namespace match3 {

class Cover;
class CoverEventID;

class EventCover : public Event {
public:
    static EventCover* Make(Cover* cover, const CoverEventID& id);

    void process(Match3Engine& engine, int32_t timestamp) override;
    // The cover while it is the one the event was made for.
    Cover* cover() const { return cover_.get(); }
    const CoverEventID* id() const { return id_; }

protected:
    void dispose() override;

private:
    BasePoolRef<Cover> cover_;
    const CoverEventID* id_ = nullptr;
};

}  // namespace match3
