/*
 * Queues an announcement and, SuperOmniDelay later, a nuke-sized explosion at the same cell. Run
 * creates both events up front, and process tells them apart by type. The explosion step also
 * locks the ultimate, so that lock begins with the nuke and not with the match.
 */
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
#include "match3/engine/trigger/SuperColourEvent.h"

namespace match3 {

namespace {

class EventSuperOmni : public SuperColourEvent<EventSuperOmni> {
public:
    void process(Match3Engine& engine, int32_t) override {
        Field& field = engine.field();
        if (type == SuperOmniTrigger::TYPE_PREEXPLODE) {
            field.listener().onSuperchipOmniExplodes(cell);
            return;
        }
        const EngineConstants& constants = field.constants();
        // The mode adds exactly one flag, and the OR below keeps the hit flags that came with the
        // match.
        const int32_t extra = engine.getBonusMode() == BonusMode::Default
                                  ? HitSource::FLAG_SEPARATE_MULTIHIT
                                  : HitSource::FLAG_NUCLEAR;
        BombTrigger* explosion =
            BombTrigger::Make(cell, color_mask, &constants.OmniOmni->left, field.makeNextTag(),
                              hit_flags | extra, HitSource::ID_NUKE);
        // The lock covers three stretches added together: constants of 40, 10 and 5 would pass 55.
        field.lockUltimate(constants.OmniOmniPropagationTime + constants.OmniOmniUnlockDelay +
                           constants.OmniOmniUltimateUnlockDelay);
        field.listener().onSuperchipOmniSpawnsExplosion(cell, explosion);
        field.addTrigger(explosion);
    }
};

}  // namespace

// The colour mask parameter is unnamed because it is ignored; both events carry 0, which is also
// the mask the explosion receives.
void SuperOmniTrigger::Run(Field& field, BonusCell* cell, int32_t, int32_t hitFlags) {
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    engine.queueEvent(now, EventSuperOmni::Make(TYPE_PREEXPLODE, cell->cell, 0, hitFlags));
    engine.queueEvent(now + field.constants().SuperOmniDelay,
                      EventSuperOmni::Make(TYPE_EXPLODE, cell->cell, 0, hitFlags));
}

}  // namespace match3
