/*
 * Announces a super-colour tint at once and later paints chips through a tint singularity. Run
 * locks the bonus cell for the wait and stores the matched cells in the delayed event. When that
 * event fires, explode fills the shared SingularityConfig, lets the launcher build the schedule
 * from it, locks the stored cells for the resulting unlock time and starts the singularity.
 */
#include "match3/engine/trigger/SuperTintTrigger.h"

#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityConfig.h"
#include "match3/engine/trigger/SingularityLauncher.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/engine/trigger/SuperColourEvent.h"

namespace match3 {

namespace {

class EventSuperTint : public SuperColourEvent<EventSuperTint> {
public:
    void process(Match3Engine& engine, int32_t) override {
        Field& field = engine.field();
        if (type == SuperTintTrigger::TYPE_PREEXPLODE) {
            field.listener().onSuperchipTintExplodes(cell);
            return;
        }
        explode(field);
    }

    void explode(Field& field) {
        EngineColor* superColor = field.engine().colors().getSuperColor();
        SingularityTrigger* singularity = SingularityTrigger::Make(
            cell, cell->currentChip, SingularityTrigger::TYPE_TINT, hit_flags);
        singularity->fusedColor = superColor;
        singularity->activationColor = superColor;
        field.listener().onSuperchipTintSpawnsSingularity(cell, singularity);
        // The singularity joins the field with an empty action list. That works because no tick
        // exists until runTrigger, which comes after the schedule is built.
        field.addTrigger(singularity);

        // This is one shared instance, so the null explosion sequence and null fused cell are set
        // explicitly: values from an earlier use would otherwise shape this schedule.
        SingularityConfig& config = SingularityConfig::Instance;
        config.restricted_colors = color_mask;
        config.colors_count = SingularityConfig::COLORS_ALL;
        config.color_mask = color_mask;
        config.color = superColor;
        config.activation_seq = &field.constants().TintTintActivationSeq;
        config.explosion_seq = nullptr;
        config.action = SingularityActionInstance::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT;
        config.cell = cell;
        config.fused_cell = nullptr;
        field.singularityLauncher().constructTrigger(singularity, config);
        // The launcher writes unlock_time while it builds the schedule, so this loop has to follow
        // constructTrigger.
        for (EngineCell* c : match_cells)
            field.lockCell(*c, config.unlock_time);
        singularity->runTrigger(field);
    }

    std::vector<EngineCell*> match_cells;

protected:
    void dispose() override {
        // Make does not touch this list, so cells left here would be locked again by the event's
        // next use. It is emptied before the base class hands the event back to the pool.
        match_cells.clear();
        SuperColourEvent::dispose();
    }
};

}  // namespace

void SuperTintTrigger::Run(Field& field, BonusCell* cell, int32_t colorMask, int32_t hitFlags) {
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    const int32_t delay = field.constants().SuperTintDelay;
    engine.queueEvent(now, EventSuperTint::Make(TYPE_PREEXPLODE, cell->cell, colorMask, hitFlags));
    // This lock spans the wait; the delayed event then locks its stored cells for the painting.
    field.lockCell(*cell->cell, delay);
    EventSuperTint* explode = EventSuperTint::Make(TYPE_EXPLODE, cell->cell, colorMask, hitFlags);
    // The cells are copied out now, so the delayed event does not rely on the BonusCell links
    // still being there.
    for (BonusCell* b = cell; b; b = b->next)
        explode->match_cells.push_back(b->cell);
    engine.queueEvent(now + delay, explode);
}

}  // namespace match3
