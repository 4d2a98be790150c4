#include "match3/engine/script/ScriptSpecialGen.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/Level.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "SpecialGen";
// The level's tag that limits the generators scripts make.
constexpr std::string_view DefaultTag = "SpecialGen";

// Generators stay in the field's pool-backed list until the field is reset, which may come
// before Lua collects the value: the value remembers the state's pool generation and reads as
// no generator once the state went back to its pool.
class SpecialGenHandle final : public kestrel::Object {
public:
    explicit SpecialGenHandle(SpecialGeneratorState* state) : state_(state) {}
    std::string className() const override { return "match3::SpecialGeneratorState"; }
    SpecialGeneratorState* get() const { return state_.get(); }

private:
    PoolRef<SpecialGeneratorState> state_;
};

std::shared_ptr<SpecialGenHandle> handleOf(LuaState& lua, int index) {
    return std::dynamic_pointer_cast<SpecialGenHandle>(lua.toUserdataObject(index));
}

SpecialGeneratorState& self(LuaState& lua) {
    const std::shared_ptr<SpecialGenHandle> handle = handleOf(lua, 1);
    if (!handle)
        lua.errorInvalidSelf(TypeName);
    SpecialGeneratorState* state = handle->get();
    if (!state)
        lua.error("special generator is gone: the field was reset after the value was made");
    return *state;
}

// Arguments after self.
int arguments(LuaState& lua) {
    return lua.getTop() - 1;
}

std::string text(LuaState& lua, int index) {
    return lua.isString(index) ? lua.toString(index).value_or("") : "";
}

// Scripts give the chance as a percentage p, optionally per a divisor d: p / d percent in units
// of 1/10000 of a piece. A divisor of 0 gives no chance rather than a division by zero.
int32_t chance(double percent, double divisor) {
    if (divisor == 0)
        return 0;
    return ScriptTruncate(percent * SpecialGeneratorState::FullCount / divisor / 100);
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// A getter with self alone, a setter of the integer with one more argument.
kestrel::LuaFunctionPtr integer(int32_t SpecialGeneratorState::*member, const char* usage) {
    return fn([member, usage](LuaState& lua) {
        SpecialGeneratorState& state = self(lua);
        const int n = arguments(lua);
        if (n > 1)
            lua.error(usage);
        if (n == 0) {
            lua.pushNumber(state.*member);
            return 1;
        }
        state.*member = ScriptInt(lua, 2);
        return 0;
    });
}

// A new generator of the field, read from the arguments from `first` on: max, the percentage,
// the optional divisor and the optional count. It is seeded with one draw of the engine's
// generator, restricted to the level's tag "SpecialGen" and disabled.
SpecialGeneratorState& make(EngineScript& script, LuaState& lua, const SpecialGeneratorType& type,
                            const SpecialGeneratorMode& mode, int first) {
    const int32_t max = ScriptInt(lua, first);
    const int32_t percent = ScriptInt(lua, first + 1);
    const double divisor = lua.isNumber(first + 2) ? lua.toNumber(first + 2) : 1.0;
    const int32_t count = lua.isNumber(first + 3) ? ScriptInt(lua, first + 3) : -1;
    Match3Engine& engine = script.engine();
    SpecialGeneratorState* state =
        SpecialGeneratorState::Make(type, mode, max, chance(percent, divisor), count);
    state->rng.initialize(0, engine.rng().next(31));
    try {
        engine.field().specialGeneration().addGenerator(state);
    } catch (...) {
        state->dispose();
        throw;
    }
    const Level* level = engine.level();
    state->tag = level ? level->tags.findByName(DefaultTag) : nullptr;
    return *state;
}

const SpecialGeneratorMode& modeAt(LuaState& lua, int index) {
    const SpecialGeneratorMode* mode = SpecialGeneratorMode::Find(text(lua, index));
    if (!mode)
        lua.error("invalid special generator mode");
    return *mode;
}

}  // namespace

SpecialGeneratorState* SpecialGenOfValue(LuaState& lua, int index) {
    const std::shared_ptr<SpecialGenHandle> handle = handleOf(lua, index);
    return handle ? handle->get() : nullptr;
}

void PushSpecialGen(LuaState& lua, SpecialGeneratorState* state) {
    if (!state) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<SpecialGenHandle>(state), TypeName);
}

void RegisterSpecialGenType(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();
    context.registerTypeMetatable(
        TypeName,
        kestrel::Record{
            {"type", fn([](LuaState& lua) {
                 SpecialGeneratorState& state = self(lua);
                 if (arguments(lua) > 0)
                     lua.error("a special generator's type can't be changed");
                 lua.pushString(std::string(state.type->id));
                 return 1;
             })},
            {"mode", fn([](LuaState& lua) {
                 SpecialGeneratorState& state = self(lua);
                 if (arguments(lua) > 0)
                     lua.error("a special generator's mode can't be changed");
                 lua.pushString(std::string(state.mode->id));
                 return 1;
             })},
            {"count", integer(&SpecialGeneratorState::count, "expected 1 or 2 arguments")},
            {"max", integer(&SpecialGeneratorState::max, "expected 0, 1 or 2 arguments")},
            {"tag", fn([s](LuaState& lua) {
                 SpecialGeneratorState& state = self(lua);
                 const int n = arguments(lua);
                 if (n > 1)
                     lua.error("expected 0, 1 or 2 arguments");
                 if (n == 0) {
                     if (state.tag && state.tag->name)
                         lua.pushString(*state.tag->name);
                     else
                         lua.pushNil();
                     return 1;
                 }
                 // A name the level does not have leaves the generator on every cell.
                 const Level* level = s->engine().level();
                 state.tag =
                     level && lua.isString(2) ? level->tags.findByName(text(lua, 2)) : nullptr;
                 return 0;
             })},
            {"percent", fn([](LuaState& lua) {
                 SpecialGeneratorState& state = self(lua);
                 const int n = arguments(lua);
                 if (n > 2)
                     lua.error("expected 0 or 1 arguments");
                 if (n == 0) {
                     lua.pushNumber(state.percent);
                     lua.pushNumber(SpecialGeneratorState::FullCount);
                     return 2;
                 }
                 state.percent = chance(ScriptNumber(lua, 2), n == 2 ? ScriptNumber(lua, 3) : 1.0);
                 return 0;
             })},
            {"enabled", fn([](LuaState& lua) {
                 SpecialGeneratorState& state = self(lua);
                 const int n = arguments(lua);
                 if (n > 1)
                     lua.error("expected 0 or 1 arguments");
                 if (n == 0) {
                     lua.pushBoolean(state.enabled);
                     return 1;
                 }
                 state.enabled = lua.toBoolean(2);
                 return 0;
             })},
        },
        "", nullptr,
        // Every push makes a new value: two values are equal when they hold one generator.
        kestrel::Record{
            {"__eq", fn([](LuaState& lua) {
                 const SpecialGeneratorState* a = SpecialGenOfValue(lua, 1);
                 lua.pushBoolean(a && a == SpecialGenOfValue(lua, 2));
                 return 1;
             })},
        });

    context.pushTable(kestrel::Record{
        {"new", fn([s](LuaState& lua) {
             const SpecialGeneratorType* type = SpecialGeneratorType::Find(text(lua, 1));
             if (!type)
                 lua.error("invalid special generator type");
             const SpecialGeneratorMode& mode = modeAt(lua, 2);
             PushSpecialGen(lua, &make(*s, lua, *type, mode, 3));
             return 1;
         })},
        {"newCustom", fn([s](LuaState& lua) {
             const SpecialGeneratorMode& mode = modeAt(lua, 3);
             SpecialGeneratorState& state = make(*s, lua, SpecialGeneratorType::Custom1, mode, 4);
             // A sequence that does not parse leaves the generator in the list, disabled and
             // without sequence.
             try {
                 state.sequence = sequence::GeneratorParser::Instance().parse(text(lua, 2));
             } catch (const sequence::GeneratorParseError& e) {
                 lua.error(e.what());
             }
             state.fillTasksFrom(text(lua, 1));
             PushSpecialGen(lua, &state);
             return 1;
         })},
        {"enableOnly", fn([s](LuaState& lua) {
             SpecialGeneratorState* state = SpecialGenOfValue(lua, 1);
             if (!state)
                 lua.error("expected generator to enable");
             s->engine().field().specialGeneration().enableExclusively(*state);
             return 0;
         })},
        {"disableAll", fn([s](LuaState&) {
             s->engine().field().specialGeneration().disableAll();
             return 0;
         })},
        {"Fish", "fish"},
        {"Food", "food_1"},
        {"Food_1", "food_1"},
        {"Food_2", "food_2"},
        {"Food_3", "food_3"},
        {"Tile", "tile"},
        {"Diamond", "diamonds"},
        {"WaterFish", "waterfish"},
        {"Spawn", "spawn"},
        {"Generate", "generate"},
    });
    context.setGlobal(TypeName);
}

}  // namespace match3
