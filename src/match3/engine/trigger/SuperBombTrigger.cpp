/*
 * Turns a super-colour bomb match into two events that Run queues together: an announcement at the
 * current tick and an explosion after SuperBombDelay. The process method picks the step by the
 * event's type. Each event carries its own cell, mask and flags, so the steps share no other
 * state.
 */
#include "match3/engine/trigger/SuperBombTrigger.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/SuperColourEvent.h"

namespace match3 {

namespace {

class EventSuperBomb : public SuperColourEvent<EventSuperBomb> {
public:
    void process(Match3Engine& engine, int32_t) override {
        Field& field = engine.field();
        if (type == SuperBombTrigger::TYPE_PREEXPLODE) {
            field.listener().onSuperchipBombExplodes(cell);
            return;
        }
        BombTrigger* explosion =
            BombTrigger::Make(cell, color_mask, field.constants().SuperBomb.get(),
                              field.makeNextTag(), hit_flags, HitSource::ID_SUPERCHIP_BOMB);
        // The listener learns of the explosion before addTrigger makes it active.
        field.listener().onSuperchipBombSpawnsExplosion(cell, explosion);
        field.addTrigger(explosion);
    }
};

}  // namespace

void SuperBombTrigger::Run(Field& field, BonusCell* cell, int32_t colorMask, int32_t hitFlags) {
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    // At tick 200 with a delay of 30, the announcement would be queued for 200 and the explosion
    // for 230.
    engine.queueEvent(now, EventSuperBomb::Make(TYPE_PREEXPLODE, cell->cell, colorMask, hitFlags));
    engine.queueEvent(now + field.constants().SuperBombDelay,
                      EventSuperBomb::Make(TYPE_EXPLODE, cell->cell, colorMask, hitFlags));
}

}  // namespace match3
