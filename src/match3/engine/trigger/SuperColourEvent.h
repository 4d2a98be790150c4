#pragma once
// The shape the super-colour starters' events share: the announcement (TYPE_PREEXPLODE) or the
// effect (TYPE_EXPLODE) at the bonus cell, with the match's colour mask and hit flags, on the
// hit-group layer. Kind is the concrete event class, pooled in its own free list.

#include <cstdint>

#include "match3/engine/event/Event.h"
#include "utils/FreeList.h"

namespace match3 {

class EngineCell;

template <class Kind>
class SuperColourEvent : public Event {
public:
    static Kind* Make(int32_t type, EngineCell* cell, int32_t colorMask, int32_t hitFlags) {
        Kind* event = kestrel::FreeList<Kind>::Shared().Take();
        event->type = type;
        event->cell = cell;
        event->color_mask = colorMask;
        event->hit_flags = hitFlags;
        return event;
    }

    int32_t getLayer() const override { return LAYER_HIT_GROUP; }

    int32_t type = 0;
    EngineCell* cell = nullptr;
    int32_t color_mask = 0;
    int32_t hit_flags = 0;

protected:
    void dispose() override {
        Event::dispose();
        cell = nullptr;
        kestrel::FreeList<Kind>::Shared().Give(static_cast<Kind*>(this));
    }
};

}  // namespace match3
