// What the chip views add to the board store (tests/tools/field_store_views.py): the two pickup
// configuration modules load from the script pack with every tunable and their templates, and
// the recording effects of an alternate line's pre-explosion note their calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/game/field/GameField.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// The order counts: Describe and the expected text both walk this array. A key whose name contains
// "FX" or "Name" is expected to hold a string and the others a number, so a new key has to fit
// that rule or the test's rule must change.
const char* const PickupKeys[] = {
    "ScoreMinOverflow", "ScoreMinCut",   "ScorePow",   "ScoreSpeedConst", "ScoreSpeedMult",
    "AlphaPow",         "GlowStartTime", "GlowTime",   "GlowMax",         "ShineStartTime",
    "ShineTime",        "PickupFX",      "ParticleFX", "PickupName",      "ParticleName",
    "FlySpeed",         "FlyExtraTime",  "FlyPowIn",   "FlyPowOut",       "FlyOffset",
    "FlyDelay",         "PreferLarger"};

// "key=type,..." of the module's tunables in PickupKeys order, then "|" and the templates' ids.
std::string Describe(kestrel::LuaState& lua, const std::string& module) {
    // The stack height is kept so that setTop can drop whatever is left at the end: the module,
    // its pickups table and the nil that stopped the loop.
    const int top = lua.getTop();
    lua.loadString("return require('" + module + "')");
    lua.call(0, 1);
    std::string text;
    for (const char* key : PickupKeys) {
        // The module stays on top of the stack between rounds because each value is popped again.
        // An absent tunable shows up as "nil" in the text, so the comparison names it.
        lua.getField(-1, key);
        text += std::string(key) + "=" + lua.getTypeName(-1) + ",";
        lua.pop();
    }
    text += "|";
    lua.getField(-1, "pickups");
    // Lua arrays count from 1, and the first nil ends the list. With the index pushed, the pickups
    // table sits at -2, and getTable replaces the index with the template.
    for (int i = 1;; ++i) {
        lua.pushNumber(i);
        lua.getTable(-2);
        if (lua.isNil(-1))
            break;
        lua.getField(-1, "id");
        text += lua.toString(-1).value_or("?") + " ";
        // Drops the id and the template, which puts the pickups table back at -1 for the next
        // index.
        lua.pop(2);
    }
    lua.setTop(top);
    return text;
}

TEST(FieldStoreViewsTest, BothPickupModulesHoldEveryTunableAndTheirTemplates) {
    FieldHarness harness;
    harness.start();
    kestrel::LuaState& lua = *harness.context().mainLua();
    std::string tunables;
    for (const char* key : PickupKeys) {
        // For example "ParticleFX" and "PickupName" give string, while "FlySpeed" gives number.
        const bool text = std::string(key).find("FX") != std::string::npos ||
                          std::string(key).find("Name") != std::string::npos;
        tunables += std::string(key) + "=" + (text ? "string" : "number") + ",";
    }
    // Each id is followed by a space, the last one too, hence the space that ends the expected
    // text.
    EXPECT_EQ(Describe(lua, "game.config.pickups"), tunables + "|Generic Chip Coin ");
    EXPECT_EQ(Describe(lua, "game.config.pickups_tutorial"), tunables + "|Generic Chip ");
}

TEST(FieldStoreViewsTest, AnAlternateLinePreExplosionRunsTheStoresRecordingEffects) {
    FieldHarness harness;
    harness.start();
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/views-chips.match3");
    harness.step(0);
    // Throws away the calls recorded while the level was loaded and first stepped, so that the
    // later take holds only those of the event.
    harness.takeEffectCalls();
    EngineCell* cell = harness.engine().field().getAnyCell(12, 13);
    ASSERT_NE(cell, nullptr);
    // The cast gives null for an empty cell or another kind of chip, so a changed level file stops
    // the test here.
    auto* line = dynamic_cast<AltLineChip*>(cell->currentChip);
    ASSERT_NE(line, nullptr);
    // The event is reported to the field directly, without a move in the engine. Begin and end
    // must be paired, because the field keeps a stack of the chip events in progress.
    harness.field().onChipTriggersEventBegin(line, &ChipEvent::PreAltLineExplosion);
    harness.field().onChipTriggersEventEnd();
    EXPECT_EQ(harness.takeEffectCalls(),
              (std::vector<std::string>{"default.AltLineExplodeCell(userdata,true)",
                                        "default.AltLineExplode(userdata,true)"}));
}

}  // namespace
}  // namespace match3
