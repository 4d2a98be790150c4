/*
 * Registers the global functions through which a level script steers hints, tutorials, swap
 * restrictions and highlighting. Some calls go straight to the engine's listener; others write
 * settings into the engine's hint configuration or the field's swap manager for later use.
 * Highlighting does both, filling the shared set first and then announcing it. Arguments that name
 * a place go through one resolver, or through the script's zone lookup where a tag is not
 * accepted.
 */
#include "match3/engine/script/ScriptModuleHint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/Level.h"

namespace match3 {

namespace {

using kestrel::LuaState;

constexpr int TypeString = 4;  // Lua's type number of strings

// Anything that is not a string reads as empty text instead of raising an error, so callers decide
// what an empty text means.
std::string readText(LuaState& lua, int index) {
    return lua.isString(index) ? lua.toString(index).value_or("") : std::string();
}

// A text names a zone first, then a cell tag of the level; a "Zone" value is its zone.
struct ZoneOrTag {
    // At most one of the two is set; both null means the argument named nothing, which callers
    // turn into an error.
    EngineZone* zone = nullptr;
    const CellTag* tag = nullptr;
};

ZoneOrTag zoneOrTag(LuaState& lua, EngineScript& script, int index) {
    ZoneOrTag found;
    // The exact type is tested, so only real strings are looked up by name and every other value
    // goes to the zone conversion.
    if (lua.getType(index) == TypeString) {
        const std::string name = lua.toString(index).value_or("");
        if (name.empty())
            return found;
        found.zone = script.engine().zones().getZone(name);
        // Tags belong to the level, so without one a text can only name a zone. A zone hides a tag
        // of the same name.
        if (!found.zone && script.engine().level())
            found.tag = script.engine().level()->tags.findByName(name);
        return found;
    }
    found.zone = script.luaToZone(lua, index);
    return found;
}

void setFrame(FieldFrame& frame, const EngineZone& zone) {
    frame = zone.frame();
}

}  // namespace

void RegisterHintModule(EngineScript& script) {
    // The closures keep these plain pointers, so the script and the engine must outlive every
    // registered function.
    EngineScript* s = &script;
    Match3Engine* e = &script.engine();

    script.registerFunction("ShowTutorialDialog", [e](LuaState& lua) {
        e->listener().onShowTutorialDialog(readText(lua, 1), readText(lua, 2));
        return 0;
    });
    script.registerFunction("ShowHintArrow", [s, e](LuaState& lua) {
        e->listener().onShowHintArrow(s->luaToZone(lua, 1), ScriptNumber(lua, 2));
        return 0;
    });
    script.registerFunction("ConfigureHint", [e](LuaState& lua) {
        HintConfig& hint = e->hint();
        const std::string key = readText(lua, 1);
        // Read by Lua's rules, where only nil and false are false: a 0 switches these settings on.
        // The Priority switches below go by number instead, so there 0 is off, and so is true,
        // which is not a number.
        const bool truth = lua.toBoolean(2);
        if (key == "AllowRotation") {
            hint.rotationAllowed = truth;
        } else if (key == "PreferGoals") {
            hint.preferGoals = truth;
        } else if (key == "ExtendedDelay") {
            hint.extendedDelay = truth;
        } else if (key == "AllowMoveHint") {
            hint.moveHintAllowed = truth;
        } else if (key == "HandEnabled") {
            hint.handEnabled = truth;
        } else if (key == "HandDelay") {
            hint.handDelay = ScriptNumber(lua, 2);
        } else if (key == "Priority.All") {
            hint.setPriorityAll(ScriptNumber(lua, 2) != 0);
        } else if (key == "Priority.MakeBonus") {
            hint.setPriorityMakeBonus(ScriptNumber(lua, 2) != 0);
        } else if (key == "Priority.UseBonus") {
            hint.setPriorityUseBonus(ScriptNumber(lua, 2) != 0);
        } else if (key == "AllowTutorials") {
            // Built aside and then moved in, so each call replaces the earlier list instead of
            // adding to it. Repeated names merge, and a call with no names leaves the set empty.
            std::set<std::string> allowed;
            for (int i = 2; i <= lua.getTop(); ++i)
                allowed.insert(readText(lua, i));
            hint.allowedTutorials = std::move(allowed);
        } else if (const std::optional<int32_t> slot = HintConfig::PrioritySlotOf(key)) {
            // Reached only by keys that none of the fixed names above matched. The value is a
            // whole number here, so 2.9 is stored as 2.
            hint.priority[static_cast<size_t>(*slot)] = ScriptInt(lua, 2);
        } else {
            lua.error("invalid HintConfig key");
        }
        return 0;
    });
    script.registerFunction("SetSwapRestriction", [s, e](LuaState& lua) {
        SwapRestriction& restriction = e->field().swapManager().restriction();
        if (lua.isNil(1)) {
            restriction.clear();
            return 0;
        }
        const ZoneOrTag target = zoneOrTag(lua, *s, 1);
        // Without a number the mask falls back to swapping alone. Scripts take the values from the
        // Restriction table registered at the end.
        const int32_t mask = lua.isNumber(2) ? ScriptInt(lua, 2) : SwapRestriction::AllowSwap;
        if (target.zone)
            restriction.setFromZone(*target.zone, mask);
        else if (target.tag)
            restriction.setFromTag(target.tag, mask);
        else
            lua.error("expected zone or tag");
        return 0;
    });
    script.registerFunction("SetPrelevelOnHold", [e](LuaState& lua) {
        // Nil counts as true here, so only an explicit false takes the hold off.
        if (lua.isNil(1))
            e->prelevelBoost().setOnHold(true);
        else if (lua.isBoolean(1))
            e->prelevelBoost().setOnHold(lua.toBoolean(1));
        else
            lua.error("expected boolean");
        return 0;
    });
    script.registerFunction("RequestHint", [s, e](LuaState& lua) {
        HintConfig& hint = e->hint();
        // Types are compared by address, so the lookup must return the shared instances. An
        // unknown name equals none of them and ends in the error below.
        const HintType* type = HintType::Find(readText(lua, 1));
        if (type == &HintType::Goal || type == &HintType::Gravity) {
            // These two kinds leave the request area as it was; only the move kinds rewrite it.
            hint.hintRequest = type;
        } else if (type == &HintType::Move || type == &HintType::ForcedMove) {
            EngineZone* zone = nullptr;
            // The zone is optional but must be valid when given. It is checked before anything is
            // written, so a failed call keeps the earlier request.
            if (!lua.isNil(2)) {
                zone = s->luaToZone(lua, 2);
                if (!zone)
                    lua.error("expected zone as second arg");
            }
            hint.hintRequest = type;
            // Reset first, so a request without a zone does not inherit the area of an earlier
            // one. This also drops an area set by PreferHintArea, which therefore has to be called
            // afterwards to take effect.
            hint.hintRequestArea = FieldFrame();
            if (zone)
                setFrame(hint.hintRequestArea, *zone);
        } else {
            lua.error("expected move, goal or gravity");
        }
        return 0;
    });
    script.registerFunction("PreferHintArea", [s, e](LuaState& lua) {
        HintConfig& hint = e->hint();
        // Shares its field with RequestHint. The reset comes before the zone check, so a call that
        // fails leaves the default frame, not the previous area.
        hint.hintRequestArea = FieldFrame();
        EngineZone* zone = s->luaToZone(lua, 1);
        if (!zone)
            lua.error("expected zone");
        setFrame(hint.hintRequestArea, *zone);
        return 0;
    });
    script.registerFunction("HasSwap", [s, e](LuaState& lua) {
        EngineZone* zone = s->luaToZone(lua, 1);
        if (!zone)
            lua.error("expected zone");
        lua.pushBoolean(e->field().hasAvailableMovesInZone(*zone));
        return 1;
    });
    script.registerFunction("Highlight", [s, e](LuaState& lua) {
        HintConfig& hint = e->hint();
        hint.highlight.clear();
        if (lua.isNil(1)) {
            hint.highlightActive = false;
            // Switching off still passes the set, which is already empty at this point.
            e->listener().onHighlight(false, &hint.highlight);
            return 0;
        }
        // A zone's rectangle is walked only where the field has cells, so a script's huge
        // zone costs no more than the board.
        int32_t minRow = INT32_MAX, minColumn = INT32_MAX, maxRow = INT32_MIN,
                maxColumn = INT32_MIN;
        // With no cells the bounds keep their starting values, the minimum above the maximum, so
        // the zone loops below run zero times.
        for (const EngineCell* cell : e->field().cellSet.allCells()) {
            minRow = std::min(minRow, cell->row);
            maxRow = std::max(maxRow, cell->row);
            minColumn = std::min(minColumn, cell->column);
            maxColumn = std::max(maxColumn, cell->column);
        }
        const int args = lua.getTop();
        for (int i = 1; i <= args; ++i) {
            const ZoneOrTag target = zoneOrTag(lua, *s, i);
            if (target.zone) {
                const EngineZone& zone = *target.zone;
                // Both ends are inclusive: a zone over rows 2 to 1000 on a field with rows 0 to 8
                // is walked from 2 to 8. Positions are added without asking whether a cell exists
                // there, so gaps inside the rectangle are included.
                for (int32_t row = std::max(zone.top, minRow); row <= std::min(zone.bottom, maxRow);
                     ++row) {
                    for (int32_t column = std::max(zone.left, minColumn);
                         column <= std::min(zone.right, maxColumn); ++column) {
                        hint.highlight.add(row, column);
                    }
                }
            } else if (target.tag) {
                // Tags are matched against the active cells only, unlike the bounds above, which
                // come from all cells.
                for (const EngineCell* cell : e->field().activeCells) {
                    if (cell->hasTag(target.tag))
                        hint.highlight.add(cell->row, cell->column);
                }
            } else {
                lua.error("expected tag or zone at " + std::to_string(i));
            }
        }
        // Set once every argument has been resolved, so the listener is told a single time, with
        // the union of all zones and tags.
        hint.highlightActive = true;
        e->listener().onHighlight(true, &hint.highlight);
        return 0;
    });

    kestrel::LuaContext& context = script.getContext();
    // These names give scripts the mask values that SetSwapRestriction takes as its second
    // argument.
    context.pushTable(kestrel::Record{{"Swap", SwapRestriction::AllowSwap},
                                      {"Use", SwapRestriction::AllowUse},
                                      {"Booster", SwapRestriction::AllowBooster}});
    context.setGlobal("Restriction");
}

}  // namespace match3
