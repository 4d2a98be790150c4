// The match values of "core.game.model": their Lua types and the functions that make them.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "config/DeveloperData.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Environment.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/game/opponent/Match3Controllers.h"
#include "match3/game/result/LuaMatchResolverResumer.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Match3Level.h"
#include "match3/level/collection/LevelProvider.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/lua/LuaLevelValues.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/replay/GameReplay.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;
using kestrel::luamodule::ToInt32;

constexpr const char* LevelInstanceType = kestrel::lualevel::LevelInstanceType;
constexpr const char* LevelType = "match3::Level";

using modelargs::Fn;
using modelargs::Qualified;
using modelargs::Text;

// Reads argument 1 as the wrapper T and returns a copy of its `value`. For the wrappers used below
// that is a shared pointer, so the caller works on the same match data the script's object refers
// to and keeps it alive for the length of the call.
template <class T>
decltype(T::value) SelfValue(LuaState& lua, const char* typeName) {
    auto self = std::dynamic_pointer_cast<T>(lua.toUserdataObject(1));
    // The dereference below relies on errorInvalidSelf not returning: a self of another type has
    // given a null pointer here.
    if (!self)
        lua.errorInvalidSelf(typeName);
    return self->value;
}

// A required userdata argument: nil raises the missing text, another value the binding's
// type error.
template <class T>
std::shared_ptr<T> Required(LuaState& lua, int idx, const char* missing) {
    auto object = lua.toUserdataObjectAs<T>(idx, T::ClassName);
    // Callers read `->value` from the result at once, so a null object must end in the error here
    // and never be returned.
    if (!object)
        lua.error(missing);
    return object;
}

// Returns the entry itself, not a copy, because environments store its address. An argument that
// yields no text and an id that Find does not know end in the same error.
const PrelevelBoost& Booster(LuaState& lua, int idx) {
    std::optional<std::string> id = lua.toString(idx);
    const PrelevelBoost* boost = id ? PrelevelBoost::Find(*id) : nullptr;
    if (!boost)
        lua.error("invalid booster");
    return *boost;
}

// The booster ids of the list at idx (nil: none) appended in list order; the list ends at its
// first nil.
void AddBoosters(LuaState& lua, int idx, const char* function, Match3Environment& env) {
    if (lua.isNil(idx))
        return;
    if (!lua.isTable(idx))
        lua.error(Qualified(function) + ": the booster list must be a table or nil, not " +
                  lua.getTypeName(idx));
    // `idx` has to be a positive stack index, as the callers' 4 and 1 are: the loop pushes onto
    // the stack, and a negative index would then name another slot.
    lua.checkStack(2);
    // getTable replaces the pushed key with the element, so each turn adds one slot and both ways
    // out of it pop one. With {"a", "b", nil, "c"} the entries for "a" and "b" are added and "c"
    // is never reached.
    for (int64_t i = 1;; ++i) {
        lua.pushNumber(static_cast<double>(i));
        lua.getTable(idx);
        if (lua.isNil(-1)) {
            lua.pop();
            return;
        }
        // A repeated id is added again, as nothing here looks for duplicates. An invalid id raises
        // midway through the list, but the callers push the environment only after this function
        // returns, so a script never receives a half-filled one.
        env.prelevel_boosts.push_back(&Booster(lua, lua.getAbsIndex(-1)));
        lua.pop();
    }
}

void PushEnvironment(LuaState& lua, std::shared_ptr<Match3Environment> env) {
    lua.pushObject(std::make_shared<Match3EnvironmentObject>(std::move(env)));
}

void PushController(LuaState& lua, std::shared_ptr<Match3Controller> controller) {
    lua.pushObject(std::make_shared<Match3ControllerObject>(std::move(controller)));
}

// The registry's presets live for the whole run: the object refers to one without owning it.
void PushPreset(LuaState& lua, const Match3EnginePreset& preset) {
    // The deleter does nothing and the object holds only the address, so a local or temporary
    // preset must not be passed in.
    lua.pushObject(std::make_shared<Match3EnginePresetObject>(
        std::shared_ptr<const Match3EnginePreset>(&preset, [](const Match3EnginePreset*) {})));
}

// The flag is read again at each call, so two calls can give different presets. A missing flag and
// one that is not a string are treated alike: both pass nullopt and leave the choice to
// GetEditorPreset.
const Match3EnginePreset& EditorPreset() {
    std::optional<Value> id =
        kestrel::DeveloperData::Instance().read(LuaGameModelModule::EditorPresetFlag);
    return EnginePresetRegistry::GetEditorPreset(
        id && id->isString() ? std::optional<std::string>(id->asString()) : std::nullopt);
}

void PushMatchLevel(LuaState& lua, std::shared_ptr<Match3Level> level) {
    lua.pushObject(std::make_shared<Match3LevelObject>(std::move(level)));
}

// Ends in one of three ways: true at once when the level is already there, the resumer's result
// when the provider answers during the request, or a suspended coroutine when the answer comes
// later.
int LoadSync(LuaState& lua, const LuaGameModelModule::MatchServices& services) {
    std::shared_ptr<Match3Level> match = SelfValue<Match3LevelObject>(lua, "Match3Level");
    // Match levels made from an instance or from a replay with its own data normally leave here,
    // so they need no provider, and a second loadSync does not request the level again.
    if (match->level) {
        lua.pushBoolean(true);
        return 1;
    }
    LevelProvider* provider = services.levelProvider ? services.levelProvider() : nullptr;
    if (!provider)
        lua.error(Qualified("Match3Level:loadSync") + ": this context has no level provider");
    auto resumer = std::make_shared<LuaMatchResolverResumer>(*match);
    // A match level without a reference is asked for as one naming nothing.
    std::shared_ptr<const LevelReference> reference =
        match->reference ? match->reference
                         : std::make_shared<const LevelReference>(std::nullopt, std::nullopt);
    // The callback holds the match level, which the resumer only refers to.
    provider->resolveLevel(std::move(reference),
                           [match, resumer](std::shared_ptr<kestrel::ByteArray> bytes,
                                            std::shared_ptr<const LevelReference> given) {
                               // Null bytes leave the optional empty, which the resumer can tell
                               // apart from an array of length zero. Bytes that did arrive are
                               // moved out of the shared array, not copied.
                               std::optional<kestrel::ByteArray> data;
                               if (bytes)
                                   data.emplace(std::move(*bytes));
                               resumer->onDataReady(data, std::move(given));
                           });
    // This has to be asked after resolveLevel, since the provider may run the callback before
    // returning. In that case there is no suspended coroutine to wake, and yielding would wait for
    // an answer that has already been given.
    if (resumer->called()) {
        lua.pushBoolean(resumer->ready());
        return 1;
    }
    return lua.yieldWithResumer(resumer);
}

// The sequence at idx (required) up to its first nil, each element read by `read`.
template <class Read>
kestrel::ValueArray MatchSequence(LuaState& lua, int idx, const char* function, const char* what,
                                  Read read) {
    // Nil and a value of another type get separate messages. An empty table is neither: it passes
    // and gives an empty array.
    if (lua.isNil(idx))
        lua.error(Qualified(function) + ": the " + what + " are required");
    if (!lua.isTable(idx))
        lua.error(Qualified(function) + ": the " + what + " must be a table, not " +
                  lua.getTypeName(idx));
    kestrel::ValueArray out;
    lua.checkStack(2);
    for (int64_t i = 1;; ++i) {
        lua.pushNumber(static_cast<double>(i));
        lua.getTable(idx);
        if (lua.isNil(-1)) {
            lua.pop();
            return out;
        }
        // `read` may raise on an unsuitable element, but when it returns it must leave the stack
        // as it found it, because the pop below has to remove this element.
        out.push_back(read(lua.getAbsIndex(-1)));
        lua.pop();
    }
}

}  // namespace

kestrel::Record LuaGameModelModule::matchLevelMethods() const {
    // The lambda captures this copy and not `this`, so the method still works if the module object
    // goes before the Lua state's types do.
    MatchServices services = services_;
    return kestrel::Record{
        {"loadSync", Fn([services](LuaState& l) { return LoadSync(l, services); })},
        {"setSeed", Fn([](LuaState& l) {
             // Writes through the shared pointer, so the new seed is seen wherever the same match
             // level is held, whether or not its level is loaded yet.
             SelfValue<Match3LevelObject>(l, "Match3Level")->seed = ToInt32(l.toNumber(2));
             return 0;
         })},
        {"getSeed", Fn([](LuaState& l) {
             l.pushNumber(SelfValue<Match3LevelObject>(l, "Match3Level")->seed);
             return 1;
         })},
        {"getLevel", Fn([](LuaState& l) {
             std::shared_ptr<Match3Level> match = SelfValue<Match3LevelObject>(l, "Match3Level");
             // The Lua type for a level belongs to another module, which this state may not have
             // loaded, hence the error naming it. A match level whose level is not loaded skips
             // the check and passes a null level on.
             if (match->level && !l.getContext().findTypeRecordByName(LevelType))
                 l.error(Qualified("Match3Level:getLevel") + ": load " +
                         kestrel::LuaLevelModule::Name + " first");
             kestrel::LuaLevelModule::PushLevel(l, match->level);
             return 1;
         })},
    };
}

kestrel::Record LuaGameModelModule::GameReplayMethods() {
    return kestrel::Record{
        {"getEnv", Fn([](LuaState& l) {
             // The script gets a clone, so a booster it adds with add_prelevel_booster does not
             // end up in the replay's own environment.
             PushEnvironment(l, SelfValue<GameReplayObject>(l, "GameReplay")->env.clone());
             return 1;
         })},
        {"getSeed", Fn([](LuaState& l) {
             l.pushNumber(SelfValue<GameReplayObject>(l, "GameReplay")->seed);
             return 1;
         })},
        {"resolvePreset", Fn([](LuaState& l) {
             std::shared_ptr<GameReplay> replay = SelfValue<GameReplayObject>(l, "GameReplay");
             // A replay without a preset id and one whose id the registry does not know both fall
             // back to the editor preset.
             const Match3EnginePreset* preset =
                 replay->presetID ? EnginePresetRegistry::Find(*replay->presetID) : nullptr;
             PushPreset(l, preset ? *preset : EditorPreset());
             return 1;
         })},
    };
}

kestrel::Record LuaGameModelModule::EnvironmentMethods() {
    return kestrel::Record{{"add_prelevel_booster", Fn([](LuaState& l) {
                                std::shared_ptr<Match3Environment> env =
                                    SelfValue<Match3EnvironmentObject>(l, "Match3Environment");
                                env->prelevel_boosts.push_back(&Booster(l, 2));
                                return 0;
                            })}};
}

void LuaGameModelModule::addMatchFunctions(kestrel::Record& table) const {
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(Fn(std::move(body))));
    };
    define("Match3LevelByID", [](LuaState& l) {
        auto match = std::make_shared<Match3Level>();
        // Only the reference is set. `level` stays null until the script calls loadSync, which
        // passes this reference to the provider.
        match->reference = std::make_shared<const LevelReference>(Text(l, 1), std::nullopt);
        PushMatchLevel(l, std::move(match));
        return 1;
    });
    define("Match3LevelFromInstance", [](LuaState& l) {
        if (l.isNil(1))
            l.error("expected LevelInstance");
        auto instance =
            std::dynamic_pointer_cast<kestrel::LevelPart<LevelInstance>>(l.toUserdataObject(1));
        if (!instance || instance->className() != LevelInstanceType)
            l.error(std::string("expected value of type ") + LevelInstanceType + " but got " +
                    l.getExtendedTypeName(1));
        // Must come before the reads through get() below: a script can still hold the object after
        // the level part behind it has gone.
        if (!instance->alive())
            l.error("expected LevelInstance");
        // The instance's own level, not a copy: it stays alive with the instance's owner.
        auto match = std::make_shared<Match3Level>();
        // The pointer shares the owner's reference count but points at the level, so changes to
        // the level show on both sides. An instance without a level leaves both `level` and
        // `reference` null.
        if (instance->get()->level)
            match->level =
                std::shared_ptr<Level>(instance->owner().lock(), instance->get()->level.get());
        match->seed = instance->get()->seed;
        PushMatchLevel(l, std::move(match));
        return 1;
    });
    define("Match3LevelFromReplay", [](LuaState& l) {
        std::shared_ptr<GameReplay> replay =
            Required<GameReplayObject>(l, 1, "expected GameReplay")->value;
        auto match = std::make_shared<Match3Level>();
        match->seed = replay->seed;
        // A replay carrying level data is parsed here and is ready without a provider: loadSync
        // then returns true at once. One with no data only hands over its reference, and its level
        // still has to be loaded.
        if (replay->levelData.length() > 0) {
            auto level = std::make_shared<Level>();
            LevelGenericParser::Instance().parseData(*level, replay->levelData);
            match->level = std::move(level);
        } else {
            match->reference = replay->levelReference;
        }
        PushMatchLevel(l, std::move(match));
        return 1;
    });
    define("CreateMatch3InteractiveController", [](LuaState& l) {
        PushController(l, std::make_shared<InteractiveMatch3Controller>());
        return 1;
    });
    define("CreateMatch3SimpleBot", [](LuaState& l) {
        PushController(l, std::make_shared<SimpleBotController>(l.toNumber(1)));
        return 1;
    });
    define("CreateMatch3ReplayBot", [](LuaState& l) {
        std::shared_ptr<GameReplay> replay =
            Required<GameReplayObject>(l, 1, "expected GameReplay")->value;
        PushController(
            l, std::make_shared<ReplayBotController>(std::move(replay), l.toNumber(2), Text(l, 3)));
        return 1;
    });
    // The functions capture copies of the services and not `this`. The file system and the model
    // are asked for when a script calls, so one that appears after loading is still found.
    MatchServices services = services_;
    define("CreateMatch3DTreeController", [services](LuaState& l) {
        kestrel::IVirtualFileSystem* vfs = services.fileSystem ? services.fileSystem() : nullptr;
        auto controller = std::make_shared<DecisionTreeController>(vfs, Text(l, 1), Text(l, 2),
                                                                   l.toBoolean(3), l.toNumber(4));
        if (!vfs)
            l.error(Qualified("CreateMatch3DTreeController") +
                    ": this context has no file system to read decision trees from");
        PushController(l, std::move(controller));
        return 1;
    });
    // MatchMaking(levels, seeds, rating, pq, myProfile, rematch): suspends until the match
    // description (a table; "replay" a GameReplay) or the failure to complete the opponent.
    define("MatchMaking", [source = model_.model](LuaState& l) {
        GameModel* model = source ? source() : nullptr;
        if (!model)
            l.error(Qualified("MatchMaking") + ": there is no game model");
        kestrel::ValueArray levels = MatchSequence(l, 1, "MatchMaking", "levels", [&l](int at) {
            // The type is tested before converting because Lua turns numbers into text: the id 12
            // would otherwise pass as "12". The seeds below are tested for the same reason, where
            // the text "42" would pass as 42.
            if (l.getTypeName(at) != "string")
                l.error(Qualified("MatchMaking") + ": a level id must be a text, not " +
                        l.getTypeName(at));
            return Value(*l.toString(at));
        });
        kestrel::ValueArray seeds = MatchSequence(l, 2, "MatchMaking", "seeds", [&l](int at) {
            if (l.getTypeName(at) != "number")
                l.error(Qualified("MatchMaking") + ": a seed must be a number, not " +
                        l.getTypeName(at));
            return Value(ToInt32(l.toNumber(at)));
        });
        const int32_t rating = ToInt32(l.toNumber(3));
        const std::string pq = Text(l, 4);
        if (l.isNil(5))
            l.error(Qualified("MatchMaking") + ": the player's profile is required");
        if (!l.isTable(5))
            l.error(Qualified("MatchMaking") + ": the player's profile must be a table, not " +
                    l.getTypeName(5));
        // The profile is copied into a plain record before the wait, so later changes to the
        // script's table do not reach the match making. String keys starting with an underscore
        // are left out. The table check above is what lets asRecord be dereferenced below.
        const Value mine = LuaGameModelModule::ExtractData(l, 5);
        const bool rematch = l.toBoolean(6);
        std::vector<std::string> ids;
        for (const Value& id : levels)
            ids.push_back(id.asString());
        // All arguments are read and checked before this point, and the lambda takes them by value
        // without the Lua state, so it does not depend on this call's frame. The model is held by
        // bare pointer and is not kept alive by it.
        return kestrel::luamodule::WaitFor(
            l, Qualified("MatchMaking"), [model, ids, rematch, seeds, rating, pq, mine] {
                return model->matchProcessor().matchMaking(ids, rematch, seeds, rating, pq,
                                                           *mine.asRecord());
            });
    });
    // RetrieveRatingFromMatchMaking(level, mm, score): suspends until the expected rating, -1
    // without a distribution, or the failure of a malformed fetched or stored one.
    define("RetrieveRatingFromMatchMaking", [source = model_.model](LuaState& l) {
        GameModel* model = source ? source() : nullptr;
        if (!model)
            l.error(Qualified("RetrieveRatingFromMatchMaking") + ": there is no game model");
        std::shared_ptr<Match3LevelObject> level = Required<Match3LevelObject>(
            l, 1, (Qualified("RetrieveRatingFromMatchMaking") + ": the level is required").c_str());
        // Unlike the profile in MatchMaking, this argument is not checked: nil goes on as a null
        // value.
        const Value mm = LuaGameModelModule::ExtractData(l, 2);
        const int32_t score = ToInt32(l.toNumber(3));
        // Null for a match level made from an instance or from a replay's own data, and it is
        // passed on as it is.
        std::shared_ptr<const LevelReference> reference = level->value->reference;
        return kestrel::luamodule::WaitFor(
            l, Qualified("RetrieveRatingFromMatchMaking"), [model, reference, mm, score] {
                return model->matchProcessor().retrieveRatingFromMatchMaking(reference, mm, score);
            });
    });
    define("CreateMyConfig", [](LuaState& l) {
        if (l.isNil(1))
            l.error(Qualified("CreateMyConfig") + ": the options table is required");
        if (!l.isTable(1))
            l.error(Qualified("CreateMyConfig") + ": the options must be a table, not " +
                    l.getTypeName(1));
        auto config = std::make_shared<Match3PlayConfig>();
        l.getField(1, "allow_non_blocking_moves");
        // Read by Lua's rule of truth: a missing field counts as false, while the number 0 counts
        // as true.
        config->allowNonBlockingMoves = l.toBoolean(-1);
        l.pop();
        l.pushObject(std::make_shared<Match3PlayConfigObject>(std::move(config)));
        return 1;
    });
    define("CreateSingleLevelEnv", [](LuaState& l) {
        auto env = std::make_shared<Match3Environment>();
        env->allowValeSplash = false;
        env->scoreGoal = ToInt32(l.toNumber(1));
        env->allowBuyMoves = l.toBoolean(2);
        env->allowFinish = l.toBoolean(3);
        // Argument 4 is the booster list and the extra moves follow it as argument 5, so a script
        // without boosters has to pass nil in between.
        AddBoosters(l, 4, "CreateSingleLevelEnv", *env);
        env->extraMoves = ToInt32(l.toNumber(5));
        PushEnvironment(l, std::move(env));
        return 1;
    });
    define("CreateMapPvPEnv", [](LuaState& l) {
        auto env = std::make_shared<Match3Environment>();
        // The rules are fixed here and the script chooses only the boosters. Fields not set, such
        // as extraMoves, keep the defaults of Match3Environment.
        env->allowValeSplash = true;
        env->scoreGoal = 0;
        env->allowBuyMoves = false;
        env->allowFinish = false;
        AddBoosters(l, 1, "CreateMapPvPEnv", *env);
        PushEnvironment(l, std::move(env));
        return 1;
    });
    define("CreateEditorEnv", [](LuaState& l) {
        auto env = std::make_shared<Match3Environment>();
        // Apart from the boosters, every field keeps its default.
        AddBoosters(l, 1, "CreateEditorEnv", *env);
        PushEnvironment(l, std::move(env));
        return 1;
    });
    define("GetDefaultEnginePreset", [](LuaState& l) {
        PushPreset(l, EnginePresetRegistry::Default());
        return 1;
    });
    define("GetEditorEnginePreset", [](LuaState& l) {
        // The same choice that resolvePreset falls back to, made anew from the developer flag at
        // each call.
        PushPreset(l, EditorPreset());
        return 1;
    });
}

}  // namespace match3
