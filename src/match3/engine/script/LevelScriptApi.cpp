/*
 * Registers the global functions of a level script and binds them to the engine. Some turn a Lua
 * function or source text into an action, add a condition where one is given, and pass both to
 * EngineScript::createTrigger. Others start something on the field or the listener and then yield,
 * which suspends the calling script; the rest return a value or change engine state without
 * pausing. Bad arguments end in lua.error, and the code after such a call relies on it not
 * returning.
 */
#include "match3/engine/script/LevelScriptApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "log/Logger.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/ScriptZone.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/script/WaveActions.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using Reference = std::shared_ptr<kestrel::LuaReference>;

// Lua's type number of strings (LUA_TSTRING); isString also admits numbers.
constexpr int TypeString = 4;

// A number is read as its text, so a wave can be named by one; a missing or other argument gives
// an empty text, not an error.
std::string readText(LuaState& lua, int index) {
    return lua.isString(index) ? lua.toString(index).value_or("") : std::string();
}

// Source given as text compiles at once; level scripts never load precompiled chunks.
Reference compile(LuaState& lua, const std::string& source) {
    if (!source.empty() && source.front() == '\x1b')
        lua.error("level scripts load text only, not precompiled chunks");
    // Lua shows a chunk name that starts with "=" as it stands, so messages quote the source
    // itself. The pop after taking the reference keeps the caller's argument indexes valid.
    lua.loadNamedString("=" + source, source);
    Reference ref = lua.toReference(-1);
    lua.pop(1);
    return ref;
}

// Gives null for anything but a function or a text and leaves the error to the caller. Comparing
// the type number keeps a numeric argument from being compiled as source.
Reference readAction(LuaState& lua, int index) {
    if (lua.isFunction(index))
        return lua.toReference(index);
    if (lua.getType(index) == TypeString)
        return compile(lua, *lua.toString(index));
    return nullptr;
}

// Unlike in readAction, a text must be an expression here: "Score() > 10" is compiled as "return
// (Score() > 10)", so that the chunk hands its value back. A statement fails to compile.
Reference readCondition(LuaState& lua, int index) {
    if (lua.isFunction(index))
        return lua.toReference(index);
    if (lua.getType(index) == TypeString)
        return compile(lua, "return (" + *lua.toString(index) + ")");
    return nullptr;
}

TriggerAction* luaAction(Reference ref) {
    return ref ? TriggerLuaAction::Make(std::move(ref)) : nullptr;
}

FieldFrame frameOf(const EngineZone& zone) {
    return zone.frame();
}

// The values of a table in the order of its keys: numbers ascending, then texts by bytes, so
// that no decision follows the table's hash order.
std::vector<std::string> namesOf(LuaState& lua, int index) {
    struct Entry {
        bool text;
        double number;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries;
    // The index is made absolute because the pushes below would shift a relative one.
    const int table = lua.getAbsIndex(index);
    lua.pushNil();
    while (lua.next(table)) {
        Entry entry;
        entry.text = lua.getType(-2) == TypeString;
        entry.number = entry.text ? 0.0 : lua.toNumber(-2);
        // Lua's string conversion can change a number in place, and a changed key would confuse
        // the next traversal step, so a number key is never converted.
        if (entry.text)
            entry.key = *lua.toString(-2);
        entry.value = readText(lua, -1);
        entries.push_back(std::move(entry));
        lua.pop(1);
    }
    // For {b = "x", [2] = "y", [1] = "z"} the result is z, y, x: number keys first, then the text
    // key.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.text != b.text)
            return !a.text;
        return a.text ? a.key < b.key : a.number < b.number;
    });
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Entry& entry : entries)
        names.push_back(std::move(entry.value));
    return names;
}

}  // namespace

void RegisterLevelScriptApi(EngineScript& script) {
    Match3Engine& engine = script.engine();
    // The lambdas copy these pointers and run after this function has returned, so the script and
    // its engine must outlive the functions registered here.
    EngineScript* s = &script;
    Match3Engine* e = &engine;

    script.registerFunction("Print", [](LuaState& lua) {
        std::string tmpl;
        kestrel::Record data;
        // Print(5, "x") builds the template "$(a1), $(a2)" and a record with the fields a1 and a2,
        // so argument values stay out of the template text.
        for (int i = 1; i <= lua.getTop(); ++i) {
            const std::string key = "a" + std::to_string(i);
            tmpl += (i > 1 ? ", $(" : "$(") + key + ")";
            data.set(key, lua.dumps(i));
        }
        kestrel::Log.trace("engine-script", tmpl, kestrel::Value(std::move(data)));
        return 0;
    });
    script.registerFunction("Do", [s](LuaState& lua) {
        Reference action = readAction(lua, 1);
        if (!action)
            lua.error("missing action");
        s->createTrigger(TriggerEvent::Rest, nullptr, nullptr, luaAction(std::move(action)));
        return 0;
    });
    script.registerFunction("When", [s](LuaState& lua) {
        // Both arguments are compiled before either is checked, so a syntax error in one is
        // reported ahead of a missing other.
        Reference action = readAction(lua, 2);
        Reference condition = readCondition(lua, 1);
        if (!condition)
            lua.error("missing condition");
        if (!action)
            lua.error("missing action");
        s->createTrigger(TriggerEvent::Rest, nullptr,
                         TriggerLuaCondition::Make(std::move(condition)),
                         luaAction(std::move(action)));
        return 0;
    });
    script.registerFunction("Repeat", [s](LuaState&) {
        s->repeatCurrentTrigger();
        return 0;
    });
    script.registerFunction("OnStart", [s](LuaState& lua) {
        Reference action = readAction(lua, 1);
        if (!action)
            lua.error("missing action");
        s->createTrigger(TriggerEvent::Startup, nullptr, nullptr, luaAction(std::move(action)));
        return 0;
    });
    script.registerFunction("OnSpecial", [s](LuaState& lua) {
        const std::string name = readText(lua, 1);
        Reference action = readAction(lua, 2);
        if (!action)
            lua.error("missing action");
        s->createTrigger(TriggerEvent::SpecialAction, EventInfoSpecialAction::Make(name), nullptr,
                         luaAction(std::move(action)));
        return 0;
    });
    script.registerFunction("Wait", [s, e](LuaState& lua) {
        // When checkRest returns false, the call returns without yielding: nothing is started and
        // the script goes on with its next statement. The other pausing calls do the same.
        if (!s->checkRest())
            return 0;
        e->listener().onUIWait(ScriptNumber(lua, 1));
        return lua.yield(0);
    });
    script.registerFunction("ClearTriggers", [s](LuaState&) {
        for (const TriggerEvent* event : TriggerEvent::All)
            s->registry(*event).clear();
        return 0;
    });
    script.registerFunction("Trap", [s](LuaState& lua) {
        EngineZone* zone = s->luaToZone(lua, 1);
        if (!zone)
            lua.error("invalid zone");
        Reference action = readAction(lua, 2);
        if (!action)
            lua.error("invalid action");
        s->createTrigger(TriggerEvent::CharacterTrap, EventInfoTrap::Make(zone), nullptr,
                         luaAction(std::move(action)));
        return 0;
    });
    script.registerFunction("FastForward", [e](LuaState&) {
        e->field().setFastComplete(true);
        return 0;
    });
    script.registerFunction("SpawnWave", [s, e](LuaState& lua) {
        if (!s->checkRest())
            return 0;
        if (!lua.isString(1))
            lua.error("expected wave name");
        e->field().waveGenerator().spawnWaveByName(readText(lua, 1));
        return lua.yield(0);
    });
    script.registerFunction("DoWave", [s, e](LuaState& lua) {
        std::vector<std::string> names;
        // A first argument that is no string, number or table leaves the list empty, and the
        // trigger is then made without waves.
        if (lua.getType(1) == TypeString || lua.isNumber(1))
            names.push_back(readText(lua, 1));
        else if (lua.isTable(1))
            names = namesOf(lua, 1);
        Reference function = readAction(lua, 2);
        StdWaveAction* action = StdWaveAction::Make(std::move(function));
        for (const std::string& name : names) {
            Wave* wave = e->level()->findWave(name);
            if (!wave) {
                // No trigger owns the action yet and lua.error leaves the function, so the action
                // is disposed of first. Names are resolved before createTrigger, so one unknown
                // name means no trigger at all.
                action->dispose();
                lua.error("wave '" + name + "' not found");
            }
            action->addWave(wave);
        }
        s->createTrigger(TriggerEvent::Rest, nullptr, &TriggerConditionNoGoals::Instance(), action);
        return 0;
    });
    script.registerFunction("Random", [e](LuaState& lua) {
        // Random(6) draws from the engine's generator, while Random(1) or a negative argument
        // gives 0 without a draw and leaves the random sequence where it was.
        const int32_t n = ScriptInt(lua, 1);
        lua.pushNumber(n <= 1 ? 0 : e->rng().nextInt(n));
        return 1;
    });
    script.registerFunction("Std", [s](LuaState&) {
        s->doInitStd();
        return 0;
    });
    script.registerFunction("DoStartupWaves", [s, e](LuaState&) {
        StartupWaveAction* action = StartupWaveAction::Make();
        for (Wave* wave : e->level()->getWaves()) {
            if (wave->startup)
                action->addWave(wave);
        }
        s->createTrigger(TriggerEvent::Rest, nullptr, nullptr, action);
        return 0;
    });
    script.registerFunction("HasGoal", [s, e](LuaState& lua) {
        // Without arguments the whole field is asked; two zones narrow the question to their
        // frames. HasGoal(zone) is an error, not a question about the field.
        const int args = lua.getTop();
        if (args == 0) {
            lua.pushBoolean(e->field().hasGoals());
            return 1;
        }
        if (args != 2)
            lua.error("invalid HasGoal call, expected two zones or none");
        EngineZone* first = s->luaToZone(lua, 1);
        if (!first)
            lua.error("expected zone to check");
        EngineZone* second = s->luaToZone(lua, 2);
        if (!second)
            lua.error("expected field zone");
        lua.pushBoolean(e->field().hasGoalsInRegion(frameOf(*first), frameOf(*second)));
        return 1;
    });
    script.registerFunction("Move", [s, e](LuaState& lua) {
        if (!s->checkRest())
            return 0;
        const int32_t dx = ScriptInt(lua, 1);
        const int32_t dy = ScriptInt(lua, 2);
        const FieldFrame& frame = e->field().activeFrame;
        // The sums are formed before the call, so moving the frame they are read from can't
        // disturb them. dx shifts columns and dy rows: from rows 0 to 8 and columns 0 to 8,
        // Move(2, 1) asks for rows 1 to 9 and columns 2 to 10.
        e->field().moveFieldFrame(frame.minRow + dy, frame.minColumn + dx, frame.maxRow + dy,
                                  frame.maxColumn + dx);
        return lua.yield(0);
    });
    script.registerFunction("Resize", [s, e](LuaState& lua) {
        if (!s->checkRest())
            return 0;
        const int32_t up = ScriptInt(lua, 1);
        const int32_t left = ScriptInt(lua, 2);
        const int32_t down = ScriptInt(lua, 3);
        const int32_t right = ScriptInt(lua, 4);
        const FieldFrame& frame = e->field().activeFrame;
        // Positive amounts push a side outwards, negative ones pull it in: from rows 3 to 8,
        // Resize(1, 0, 2, 0) asks for rows 2 to 10 and the same columns.
        e->field().moveFieldFrame(frame.minRow - up, frame.minColumn - left, frame.maxRow + down,
                                  frame.maxColumn + right);
        return lua.yield(0);
    });
    script.registerFunction("Frame", [e](LuaState& lua) {
        const FieldFrame& frame = e->field().activeFrame;
        // Make is given columns before rows, whereas moveFieldFrame is given rows first; mixing up
        // the two orders would swap the axes.
        PushZone(lua,
                 EngineZone::Make(frame.minColumn, frame.minRow, frame.maxColumn, frame.maxRow));
        return 1;
    });
    script.registerFunction("GoTo", [s, e](LuaState& lua) {
        if (!s->checkRest())
            return 0;
        EngineZone* zone = s->luaToZone(lua, 1);
        if (!zone)
            lua.error("expected zone");
        e->field().moveFieldFrame(zone->top, zone->left, zone->bottom, zone->right);
        return lua.yield(0);
    });
    script.registerFunction("Score", [e](LuaState& lua) {
        lua.pushNumber(e->score());
        return 1;
    });
    script.registerFunction("Turn", [e](LuaState& lua) {
        lua.pushNumber(e->turn());
        return 1;
    });
    script.registerFunction("MovesLeft", [e](LuaState& lua) {
        lua.pushNumber(e->movesLeft);
        return 1;
    });
    script.registerFunction("RoomScore", [e](LuaState& lua) {
        lua.pushNumber(e->roomScore);
        return 1;
    });
    script.registerFunction("RoomTurn", [e](LuaState& lua) {
        lua.pushNumber(e->roomTurn);
        return 1;
    });
    script.registerFunction("ResetRoom", [e](LuaState&) {
        e->resetRoom();
        return 0;
    });
}

}  // namespace match3
