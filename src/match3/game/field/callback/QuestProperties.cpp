/*
 * Copies facts about an engine piece into a quest event as named properties. Each filler first
 * checks that the event is bound, so an inert one costs no description lookup, and returns the
 * same event for the caller to submit.
 */
#include "match3/game/field/callback/QuestProperties.h"

#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/game/field/callback/QuestEvents.h"
#include "match3/level/Color.h"

namespace match3 {

QuestEvent& fillChipQuestProperties(QuestEvent& event, const Chip& chip) {
    if (!event.bound())
        return event;
    if (const EngineColor* slot = chip.getColor()) {
        // The colour shown in the slot, which a play's shuffle may have changed.
        const Color* color = slot->visualColor ? slot->visualColor : slot->editorColor;
        // A chip without a colour slot, or a slot with neither colour set, sends no "color" at
        // all.
        if (color)
            event.add("color", std::string(color->getName()));
    }
    // The flag exists only on NormalChip, so other chips skip it. The 1 selects the double
    // overload and reaches Lua as a number.
    if (const auto* plain = dynamic_cast<const NormalChip*>(&chip); plain && plain->fishy)
        event.add("fish", 1);
    return event.add("type", chip.getDescription());
}

QuestEvent& fillTileQuestProperties(QuestEvent& event, const Tile& tile) {
    if (!event.bound())
        return event;
    return event.add("type", tile.getDescription());
}

QuestEvent& fillCoverQuestProperties(QuestEvent& event, const Cover& cover) {
    if (!event.bound())
        return event;
    event.add("type", cover.getDescription());
    // "bee" is left out rather than sent as 0 when there is none, so scripts must treat a missing
    // key as no bee.
    if (const auto* bound = dynamic_cast<const CoverBound*>(&cover); bound && bound->bee)
        event.add("bee", 1);
    return event;
}

QuestEvent& fillBorderQuestProperties(QuestEvent& event, const Plate& plate) {
    if (!event.bound())
        return event;
    return event.add("type", plate.getDescription());
}

}  // namespace match3
