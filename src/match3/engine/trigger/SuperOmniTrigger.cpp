#include "match3/engine/trigger/SuperOmniTrigger.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

class EventSuperOmni : public Event {
public:
    static EventSuperOmni* Make(int32_t type, EngineCell* cell, int32_t colorMask,
                                int32_t hitFlags) {
        EventSuperOmni* event = kestrel::FreeList<EventSuperOmni>::Immortal().Take();
        event->type = type;
        event->cell = cell;
        event->color_mask = colorMask;
        event->hit_flags = hitFlags;
        return event;
    }

    int32_t getLayer() const override { return LAYER_HIT_GROUP; }

    void process(Match3Engine& engine, int32_t) override {
        Field& field = engine.field();
        if (type == SuperOmniTrigger::TYPE_PREEXPLODE) {
            field.listener().onSuperchipOmniExplodes(cell);
            return;
        }
        const EngineConstants& constants = field.constants();
        const int32_t extra = engine.getBonusMode() == BonusMode::Default
                                  ? HitSource::FLAG_SEPARATE_MULTIHIT
                                  : HitSource::FLAG_NUCLEAR;
        BombTrigger* explosion =
            BombTrigger::Make(cell, color_mask, &constants.OmniOmni->left, field.makeNextTag(),
                              hit_flags | extra, HitSource::ID_NUKE);
        field.lockUltimate(constants.OmniOmniPropagationTime + constants.OmniOmniUnlockDelay +
                           constants.OmniOmniUltimateUnlockDelay);
        field.listener().onSuperchipOmniSpawnsExplosion(cell, explosion);
        field.addTrigger(explosion);
    }

    int32_t type = 0;
    EngineCell* cell = nullptr;
    int32_t color_mask = 0;
    int32_t hit_flags = 0;

protected:
    void dispose() override {
        Event::dispose();
        cell = nullptr;
        kestrel::FreeList<EventSuperOmni>::Immortal().Give(this);
    }
};

}  // namespace

void SuperOmniTrigger::Run(Field& field, BonusCell* cell, int32_t, int32_t hitFlags) {
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    engine.queueEvent(now, EventSuperOmni::Make(TYPE_PREEXPLODE, cell->cell, 0, hitFlags));
    engine.queueEvent(now + field.constants().SuperOmniDelay,
                      EventSuperOmni::Make(TYPE_EXPLODE, cell->cell, 0, hitFlags));
}

}  // namespace match3
