/*
 * Exposes levels and their parts to Lua as views that do not keep the level alive. load registers
 * the methods of the view types and returns the module's lookup functions, while the Push methods
 * are how C++ hands a view to a script. A view made by PushPart takes over its parent's owner and
 * adds its own reach condition to the parent's, so conditions build up along the path from
 * instance to level to wave. Modes, special generator types and tasks travel as plain LevelValue
 * views, and cell weight records are held by reference count instead.
 */
#include "match3/lua/LuaLevelModule.h"

#include <algorithm>
#include <functional>

#include "lua/LuaContext.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTag.h"
#include "match3/level/Color.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/lua/LuaLevelValues.h"
#include "platform/Platform.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::ToInt32;
using match3::Level;
using match3::LevelInstance;

namespace {

using Reach = LevelPart<Level>::Reach;

// The names under which the method tables are registered. Views are created with the same
// constants, so a new view type needs its constant in both places.
constexpr const char* kLevel = lualevel::LevelType;
constexpr const char* kInstance = lualevel::LevelInstanceType;
constexpr const char* kInfo = lualevel::InfoType;
constexpr const char* kColors = lualevel::ColorsType;
constexpr const char* kScript = "match3::LevelScript";
constexpr const char* kMode = lualevel::ModeType;
constexpr const char* kTask = lualevel::LevelTaskType;
constexpr const char* kSpecialType = lualevel::SpecialTypeType;
constexpr const char* kZone = lualevel::ZoneType;
constexpr const char* kTag = lualevel::TagType;
constexpr const char* kWave = lualevel::WaveType;
constexpr const char* kSpecial = lualevel::SpecialType;
constexpr const char* kPadlock = lualevel::PadlockType;
constexpr const char* kWeights = lualevel::WeightsType;
constexpr const char* kGenerator = lualevel::GeneratorType;
constexpr const char* kCellWeight = "match3::CellColorWeight";
constexpr const char* kChipData = "match3::ChipDataContainer";

// A colour weight record in shared ownership: the view holds one reference for as long as
// Lua holds the view.
class CellWeightView : public Object {
public:
    // Calls addRef through the pointer, so the weight must not be null; PushCellColorWeight
    // answers nil before getting here. The destructor gives the reference back.
    explicit CellWeightView(match3::CellColorWeight* weight) : weight(weight) { weight->addRef(); }
    ~CellWeightView() override { weight->removeRef(); }
    std::string className() const override { return kCellWeight; }
    match3::CellColorWeight* weight;
};

// The colour of a colour id argument; a Lua error for an id that names none.
const match3::Color& ColorArg(LuaState& lua, int idx) {
    // ByID gives null for an unknown id. The dereference below relies on error() not returning.
    const match3::Color* color = match3::Color::ByID(ToInt32(lua.toNumber(idx)));
    if (!color)
        lua.error("invalid colour id " + std::to_string(ToInt32(lua.toNumber(idx))));
    return *color;
}

// A weight argument: an integer from 0 to the weight bound.
int32_t WeightArg(LuaState& lua, int idx) {
    // Both ends are allowed, so 0 and MaxWeight pass while -1 raises the error. The check runs
    // after the conversion to int32_t, on the value that will be stored.
    int32_t weight = ToInt32(lua.toNumber(idx));
    if (weight < 0 || weight > match3::CellColorWeight::MaxWeight)
        lua.error("weight " + std::to_string(weight) + " is outside 0 to " +
                  std::to_string(match3::CellColorWeight::MaxWeight));
    return weight;
}

// Accepts two view types because a LevelPart of Generator and a LevelPart of GeneratorWeights are
// unrelated classes to the cast, even though a generator pointer converts to a weights pointer.
// This lets the weight methods work on a generator view as well as on a bare weights view.
// Anything else, a missing self included, raises the invalid self error.
match3::GeneratorWeights* WeightsSelf(LuaState& lua) {
    std::shared_ptr<Object> o = lua.toUserdataObject(1);
    if (auto g = std::dynamic_pointer_cast<LevelPart<match3::Generator>>(o))
        return g->get();
    if (auto w = std::dynamic_pointer_cast<LevelPart<match3::GeneratorWeights>>(o))
        return w->get();
    lua.errorInvalidSelf("Generator");
}

// Checks argument 1, the object a Lua method is called on. The cast gives null both for a missing
// object and for a view of another type, so the two cases raise the same error here. The result is
// the view, not the part; callers go through get() to reach the part.
template <class T>
std::shared_ptr<LevelPart<T>> Self(LuaState& lua, const char* selfName) {
    auto part = std::dynamic_pointer_cast<LevelPart<T>>(lua.toUserdataObject(1));
    if (!part)
        lua.errorInvalidSelf(selfName);
    return part;
}

// As Self, but a value of another type raises the binding's type error.
template <class T>
std::shared_ptr<LevelPart<T>> SelfOrTypeError(LuaState& lua, const char* selfName,
                                              const char* className) {
    std::shared_ptr<Object> o = lua.toUserdataObject(1);
    if (!o)
        lua.errorInvalidSelf(selfName);
    auto part = std::dynamic_pointer_cast<LevelPart<T>>(o);
    if (!part)
        lua.error(std::string("expected value of type ") + className + " but got " +
                  o->className());
    return part;
}

// The counterpart of Self for LevelValue views, which are created without an owner or a reach
// condition. The stored type must match exactly: a mode view holds a const LevelMode pointer, so a
// task view fails the cast.
template <class T>
std::shared_ptr<LevelValue<T>> SelfValue(LuaState& lua, const char* selfName) {
    auto value = std::dynamic_pointer_cast<LevelValue<T>>(lua.toUserdataObject(1));
    if (!value)
        lua.errorInvalidSelf(selfName);
    return value;
}

// A part reached from the parent view: alive while the parent is and `reach` holds.
template <class T, class P>
void PushPart(LuaState& lua, const std::shared_ptr<LevelPart<P>>& parent, T* part,
              const char* className, std::function<bool()> reach = nullptr) {
    // A null part still pushes one value, nil, so callers can return 1 or fill a table slot either
    // way. It also means that a null part's reach condition is dropped without being run.
    if (!part) {
        lua.pushNil();
        return;
    }
    // Copied into the closure, so the condition keeps working after the parent view itself is
    // gone.
    Reach parentReach = parent->reach();
    Reach combined = [parentReach, reach] {
        // The parent's condition comes first and stops the test when it fails. The part's own
        // condition often reads through a raw level pointer, which can be relied on only while the
        // parent holds. An empty function counts as a condition that is met.
        return (!parentReach || parentReach()) && (!reach || reach());
    };
    // The owner is passed on unchanged, so a zone of a level reached from an instance is tied to
    // the instance, not to the level.
    lua.pushObject(std::make_shared<LevelPart<T>>(parent->owner(), combined, part, className));
}

void PushTask(LuaState& lua, const std::vector<match3::LevelTask>& tasks, double n) {
    // Lua counts from 1: 2.9 is cut to 2 and picks index 1, the second task, while 0.5 becomes
    // index -1 and gives nil. The bounds are compared as doubles, before the cast to size_t, so a
    // huge number such as 1e300 gives nil instead of being cast.
    double index = std::trunc(n) - 1;
    if (index < 0 || index >= static_cast<double>(tasks.size())) {
        lua.pushNil();
        return;
    }
    lua.pushObject(
        std::make_shared<LevelValue<match3::LevelTask>>(tasks[static_cast<size_t>(index)], kTask));
}

void PushOptional(LuaState& lua, const std::optional<std::string>& text) {
    lua.pushString(text);
}

// The body's return value is the number of results it pushed: 1 for the getters here, 0 for
// setters that answer nothing.
LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// Makes a function that raises an error when called, so the method exists in the table and the
// script gets a message with its name. The body has no return statement, which works only because
// error() does not return.
LuaFunctionPtr NotBuilt(const std::string& what) {
    return Fn([what](LuaState& l) -> int { l.error(what + " is not available to scripts yet"); });
}

// Registers the methods of the view types. Getters that lead to another part pass self to
// PushPart, so the new view inherits the owner and condition of the view the script called.
void RegisterTypes(LuaContext& context) {
    context.registerTypeMetatable(
        kLevel,
        Record{{"getInfo", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    // No condition of its own is given, so the info view is good for as long as
                    // the level view is.
                    PushPart(l, self, &self->get()->info, kInfo);
                    return 1;
                })},
               {"getField", NotBuilt("Level:getField")},
               {"getPadlocks", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    Level* level = self->get();
                    // The wave is optional. With one, the padlocks come from that wave; without
                    // one, from the level's field.
                    auto waveView = l.toUserdataObjectAs<LevelPart<match3::Wave>>(2, kWave);
                    match3::Wave* wave = waveView ? waveView->get() : nullptr;
                    match3::PadlockSet& set = wave ? wave->padlocks : level->field.padlocks;
                    std::vector<match3::Padlock*> padlocks = set.padlocks;
                    l.createTable(static_cast<int>(padlocks.size()), 0);
                    for (size_t i = 0; i < padlocks.size(); ++i) {
                        match3::Padlock* padlock = padlocks[i];
                        // The closure keeps raw pointers and looks them up again each time it
                        // runs, so a removed padlock is only compared by address and never read
                        // through.
                        PushPart(l, self, padlock, kPadlock, [level, wave, padlock] {
                            // Wave membership is tested first because the next step reads the
                            // wave's padlocks; a wave that has left the level must not be touched.
                            // It also rejects a wave that belongs to another level.
                            if (wave && level->getWaveIndex(wave) < 0)
                                return false;
                            const auto& all =
                                (wave ? wave->padlocks : level->field.padlocks).padlocks;
                            return std::find(all.begin(), all.end(), padlock) != all.end();
                        });
                        // Lua arrays start at 1, so element 0 goes to slot 1. The table lies just
                        // below the new view on the stack, hence -2.
                        l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
                    }
                    return 1;
                })},
               {"getWaves", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    Level* level = self->get();
                    std::vector<match3::Wave*> waves = level->getWaves();
                    l.createTable(static_cast<int>(waves.size()), 0);
                    for (size_t i = 0; i < waves.size(); ++i) {
                        match3::Wave* wave = waves[i];
                        PushPart(l, self, wave, kWave,
                                 [level, wave] { return level->getWaveIndex(wave) >= 0; });
                        l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
                    }
                    return 1;
                })},
               {"getZones", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    Level* level = self->get();
                    std::vector<match3::Zone*> zones = level->zones();
                    l.createTable(static_cast<int>(zones.size()), 0);
                    for (size_t i = 0; i < zones.size(); ++i) {
                        match3::Zone* zone = zones[i];
                        PushPart(l, self, zone, kZone, [level, zone] {
                            // Asks the level for its list again each time instead of using the
                            // copy made above, which would go on holding a zone that the level has
                            // dropped.
                            const auto& all = level->zones();
                            return std::find(all.begin(), all.end(), zone) != all.end();
                        });
                        l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
                    }
                    return 1;
                })},
               {"getTags", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    Level* level = self->get();
                    std::vector<match3::CellTag*> tags = level->tags.getTags();
                    l.createTable(static_cast<int>(tags.size()), 0);
                    for (size_t i = 0; i < tags.size(); ++i) {
                        match3::CellTag* tag = tags[i];
                        PushPart(l, self, tag, kTag, [level, tag] {
                            const auto& all = level->tags.getTags();
                            return std::find(all.begin(), all.end(), tag) != all.end();
                        });
                        l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
                    }
                    return 1;
                })},
               {"getScript", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    PushPart(l, self, &self->get()->script, kScript);
                    return 1;
                })},
               {"getSpecialGenerator", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    auto type =
                        l.toUserdataObjectAs<LevelValue<const match3::SpecialGeneratorType*>>(
                            2, kSpecialType);
                    Level* level = self->get();
                    // When no type comes out of argument 2, special is null and PushPart answers
                    // nil. The condition below then never runs, so its dereference of t is not
                    // reached with a null t.
                    match3::SpecialGenerator* special =
                        type ? level->findSpecialGenerator(*type->value) : nullptr;
                    const match3::SpecialGeneratorType* t = type ? type->value : nullptr;
                    PushPart(l, self, special, kSpecial, [level, special, t] {
                        // Looks the generator up by type again: if the level now has a different
                        // one for that type, or none, the addresses differ and the old view is no
                        // longer reachable.
                        return level->findSpecialGenerator(*t) == special;
                    });
                    return 1;
                })},
               {"getSpecialGenerators", Fn([](LuaState& l) {
                    auto self = Self<Level>(l, "Level");
                    Level* level = self->get();
                    std::vector<const match3::SpecialGeneratorType*> types;
                    // The level fills the list with types, not generators, so each one is looked
                    // up to get the object to expose. The order of the Lua table follows the order
                    // of the types.
                    level->getSpecialGenerators(types);
                    l.createTable(static_cast<int>(types.size()), 0);
                    for (size_t i = 0; i < types.size(); ++i) {
                        const match3::SpecialGeneratorType* t = types[i];
                        match3::SpecialGenerator* special = level->findSpecialGenerator(*t);
                        PushPart(l, self, special, kSpecial, [level, special, t] {
                            return level->findSpecialGenerator(*t) == special;
                        });
                        l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
                    }
                    return 1;
                })}});

    context.registerTypeMetatable(
        kInstance,
        Record{{"randomizeSeed", Fn([](LuaState& l) {
                    auto self = Self<LevelInstance>(l, "LevelInstance");
                    // The product is cut to a whole number: uniform() of 0.5 gives 1073741823.5
                    // and so a seed of 1073741823.
                    self->get()->seed =
                        static_cast<int32_t>(platform::Platform::random().uniform() * 2147483647.0);
                    return 0;
                })},
               {"setSeed", Fn([](LuaState& l) {
                    Self<LevelInstance>(l, "LevelInstance")->get()->seed = ToInt32(l.toNumber(2));
                    return 0;
                })},
               {"getLevel", Fn([](LuaState& l) {
                    auto self = Self<LevelInstance>(l, "LevelInstance");
                    LevelInstance* instance = self->get();
                    Level* level = instance->level.get();
                    // The level view is tied to the instance as owner. If the instance switches to
                    // another level, the addresses differ and views of the old level, with
                    // everything reached through them, stop being reachable.
                    PushPart(l, self, level, kLevel,
                             [instance, level] { return instance->level.get() == level; });
                    return 1;
                })}});

    context.registerTypeMetatable(
        kInfo,
        Record{{"getMode", Fn([](LuaState& l) {
                    // The mode travels as a pointer in a LevelValue, with no owner or condition,
                    // so the script's mode view does not depend on the info view. An unset mode
                    // gives nil.
                    const match3::LevelMode* mode =
                        Self<match3::LevelInfo>(l, "LevelInfo")->get()->mode;
                    if (mode)
                        l.pushObject(
                            std::make_shared<LevelValue<const match3::LevelMode*>>(mode, kMode));
                    else
                        l.pushNil();
                    return 1;
                })},
               {"getLimit", Fn([](LuaState& l) {
                    l.pushNumber(Self<match3::LevelInfo>(l, "LevelInfo")->get()->limit);
                    return 1;
                })},
               {"getExcludedSeeds", Fn([](LuaState& l) {
                    PushOptional(l, Self<match3::LevelInfo>(l, "LevelInfo")->get()->excludedSeeds);
                    return 1;
                })},
               {"getColors", Fn([](LuaState& l) {
                    auto self = Self<match3::LevelInfo>(l, "LevelInfo");
                    PushPart(l, self, &self->get()->colors(), kColors);
                    return 1;
                })},
               {"getHintGravity", Fn([](LuaState& l) {
                    const match3::GravityHintMode* mode =
                        Self<match3::LevelInfo>(l, "LevelInfo")->get()->hintGravity;
                    // An unset mode reads as Auto, so a script gets an id here where getMode would
                    // give nil.
                    l.pushString(std::string(mode ? mode->id : match3::GravityHintMode::Auto.id));
                    return 1;
                })},
               {"getAutoValves", Fn([](LuaState& l) {
                    l.pushBoolean(Self<match3::LevelInfo>(l, "LevelInfo")->get()->auto_valves);
                    return 1;
                })},
               {"getBubblesOverride", Fn([](LuaState& l) {
                    l.pushBoolean(Self<match3::LevelInfo>(l, "LevelInfo")->get()->bubbles_override);
                    return 1;
                })},
               {"getTask", Fn([](LuaState& l) {
                    auto self = Self<match3::LevelInfo>(l, "LevelInfo");
                    PushTask(l, self->get()->tasks(), l.toNumber(2));
                    return 1;
                })},
               {"isBoosterAllowed", Fn([](LuaState& l) {
                    auto self = Self<match3::LevelInfo>(l, "LevelInfo");
                    std::string id = TextArg(l, 2);
                    // The list names the boosters that are forbidden, so not finding the id means
                    // allowed. With an empty list each id is allowed, and so is an id that no
                    // booster has.
                    const auto& restricted = self->get()->restrictedBoosters();
                    l.pushBoolean(std::find(restricted.begin(), restricted.end(), id) ==
                                  restricted.end());
                    return 1;
                })},
               {"getPrelevelDelay", Fn([](LuaState& l) {
                    l.pushNumber(Self<match3::LevelInfo>(l, "LevelInfo")->get()->prelevelDelay);
                    return 1;
                })}});

    context.registerTypeMetatable(
        kMode, Record{{"getID", Fn([](LuaState& l) {
                           auto self = SelfValue<const match3::LevelMode*>(l, "LevelMode");
                           l.pushString(std::string(self->value->id));
                           return 1;
                       })}});
    context.registerTypeMetatable(
        kTask, Record{{"getType", Fn([](LuaState& l) {
                           auto self = SelfValue<match3::LevelTask>(l, "LevelTask");
                           l.pushString(self->value.type ? std::optional<std::string>(
                                                               std::string(self->value.type->id))
                                                         : std::nullopt);
                           return 1;
                       })},
                      {"getCount", Fn([](LuaState& l) {
                           l.pushNumber(SelfValue<match3::LevelTask>(l, "LevelTask")->value.count);
                           return 1;
                       })}});
    context.registerTypeMetatable(
        kColors,
        Record{{"has", Fn([](LuaState& l) {
                    auto self = Self<match3::LevelColors>(l, "LevelColors");
                    // Unlike with ColorArg, an unknown colour id is no error here: ByID gives null
                    // and the answer is false.
                    const match3::Color* color = match3::Color::ByID(ToInt32(l.toNumber(2)));
                    l.pushBoolean(color && self->get()->has(*color));
                    return 1;
                })},
               {"hasVisualLock", Fn([](LuaState& l) {
                    l.pushBoolean(Self<match3::LevelColors>(l, "LevelColors")->get()->lockVisual());
                    return 1;
                })}});
    context.registerTypeMetatable(
        kScript, Record{{"getMain", Fn([](LuaState& l) {
                             PushOptional(l,
                                          Self<match3::LevelScript>(l, "LevelScript")->get()->main);
                             return 1;
                         })}});
    context.registerTypeMetatable(
        kSpecialType, Record{{"getID", Fn([](LuaState& l) {
                                  auto self = SelfValue<const match3::SpecialGeneratorType*>(
                                      l, "SpecialGeneratorType");
                                  l.pushString(std::string(self->value->id));
                                  return 1;
                              })}});
    context.registerTypeMetatable(
        kZone, Record{{"getName", Fn([](LuaState& l) {
                           PushOptional(l, Self<match3::Zone>(l, "Zone")->get()->name);
                           return 1;
                       })}});
    context.registerTypeMetatable(
        kTag, Record{{"getName", Fn([](LuaState& l) {
                          PushOptional(l, Self<match3::CellTag>(l, "Tag")->get()->name);
                          return 1;
                      })}});
    context.registerTypeMetatable(
        kWave, Record{{"getName", Fn([](LuaState& l) {
                           l.pushString(Self<match3::Wave>(l, "Wave")->get()->name);
                           return 1;
                       })},
                      {"getRepeat", Fn([](LuaState& l) {
                           l.pushBoolean(Self<match3::Wave>(l, "Wave")->get()->repeat);
                           return 1;
                       })},
                      {"getStartup", Fn([](LuaState& l) {
                           l.pushBoolean(Self<match3::Wave>(l, "Wave")->get()->startup);
                           return 1;
                       })}});
    context.registerTypeMetatable(
        kPadlock, Record{{"getTask", Fn([](LuaState& l) {
                              // Uses the check that names the expected and actual class, so a view
                              // of another type gives a more precise message than Self does.
                              auto self = SelfOrTypeError<match3::Padlock>(l, "Padlock", kPadlock);
                              PushTask(l, self->get()->tasks, l.toNumber(2));
                              return 1;
                          })}});
    context.registerTypeMetatable(kWeights,
                                  Record{{"getColorWeight", Fn([](LuaState& l) {
                                              match3::GeneratorWeights* w = WeightsSelf(l);
                                              const match3::Color& color = ColorArg(l, 2);
                                              // Compares addresses, not ids, to spot Colorless,
                                              // which answers 0 without a lookup in the weights.
                                              l.pushNumber(&color == &match3::Color::Colorless
                                                               ? 0
                                                               : w->getWeightForColor(color));
                                              return 1;
                                          })},
                                         {"setColorWeight", Fn([](LuaState& l) {
                                              match3::GeneratorWeights* w = WeightsSelf(l);
                                              const match3::Color& color = ColorArg(l, 2);
                                              int32_t weight = WeightArg(l, 3);
                                              // Both arguments are checked before anything is
                                              // changed. The setter runs only for a new value:
                                              // with a stored weight of 5, setting 5 answers false
                                              // and leaves the weights alone, and setting 6
                                              // answers true.
                                              bool changed = w->getWeightForColor(color) != weight;
                                              if (changed)
                                                  w->setWeightForColor(color, weight);
                                              l.pushBoolean(changed);
                                              return 1;
                                          })},
                                         {"isDefault", Fn([](LuaState& l) {
                                              l.pushBoolean(WeightsSelf(l)->useDefaults());
                                              return 1;
                                          })},
                                         {"setDefault", Fn([](LuaState& l) {
                                              WeightsSelf(l)->setUseDefaults(l.toBoolean(2));
                                              return 0;
                                          })}});
    // Shared by the generator methods below. It checks self on each call and returns a bare
    // pointer meant for use within that call only.
    auto generator = [](LuaState& l) { return Self<match3::Generator>(l, "Generator")->get(); };
    context.registerTypeMetatable(kGenerator,
                                  Record{{"getSequence", Fn([generator](LuaState& l) {
                                              PushOptional(l, generator(l)->sequence);
                                              return 1;
                                          })},
                                         {"setSequence", Fn([generator](LuaState& l) {
                                              match3::Generator* g = generator(l);
                                              g->sequence = l.toStringOrNull(2);
                                              return 0;
                                          })},
                                         {"getValve", Fn([generator](LuaState& l) {
                                              PushOptional(l, generator(l)->valve);
                                              return 1;
                                          })},
                                         {"isEdgeOnly", Fn([generator](LuaState& l) {
                                              l.pushBoolean(generator(l)->edgeOnly);
                                              return 1;
                                          })},
                                         {"isLiquidOnly", Fn([generator](LuaState& l) {
                                              l.pushBoolean(generator(l)->liquidOnly);
                                              return 1;
                                          })},
                                         {"isNewSequence", Fn([generator](LuaState& l) {
                                              l.pushBoolean(generator(l)->new_sequence);
                                              return 1;
                                          })},
                                         {"isValveFinite", Fn([generator](LuaState& l) {
                                              l.pushBoolean(generator(l)->valve_finite);
                                              return 1;
                                          })}},
                                  kWeights);
    // Cell weights use their own view class, so the LevelPart helpers do not fit. The bare pointer
    // stays good during the call because the view, and with it the reference it holds, is still
    // argument 1.
    auto cellWeight = [](LuaState& l) {
        auto view = std::dynamic_pointer_cast<CellWeightView>(l.toUserdataObject(1));
        if (!view)
            l.errorInvalidSelf("CellColorWeight");
        return view->weight;
    };
    context.registerTypeMetatable(
        kCellWeight,
        Record{{"getColorWeight", Fn([cellWeight](LuaState& l) {
                    match3::CellColorWeight* w = cellWeight(l);
                    // The array is addressed by the colour's index, not by the id the script
                    // passes; ColorArg finds the colour from the id and raises an error for an
                    // unknown one.
                    l.pushNumber(w->weights[static_cast<size_t>(ColorArg(l, 2).get_index())]);
                    return 1;
                })},
               {"setColorWeight", Fn([cellWeight](LuaState& l) {
                    match3::CellColorWeight* w = cellWeight(l);
                    // The slot is only located here. WeightArg can still raise an error before the
                    // assignment, so a weight out of range leaves the old value in place.
                    int32_t& slot = w->weights[static_cast<size_t>(ColorArg(l, 2).get_index())];
                    int32_t weight = WeightArg(l, 3);
                    slot = weight;
                    return 0;
                })}});
    auto chipData = [](LuaState& l) {
        return SelfOrTypeError<match3::ChipDataContainer>(l, "ChipDataSnail", kChipData)->get();
    };
    context.registerTypeMetatable(kChipData,
                                  Record{{"getTag", Fn([chipData](LuaState& l) {
                                              PushOptional(l, chipData(l)->tag);
                                              return 1;
                                          })},
                                         {"getType", Fn([chipData](LuaState& l) {
                                              l.pushNumber(chipData(l)->type);
                                              return 1;
                                          })},
                                         {"setTag", Fn([chipData](LuaState& l) {
                                              match3::ChipDataContainer* data = chipData(l);
                                              data->tag = TextArg(l, 2);
                                              return 0;
                                          })},
                                         {"setType", Fn([chipData](LuaState& l) {
                                              match3::ChipDataContainer* data = chipData(l);
                                              data->type = ToInt32(l.toNumber(2));
                                              return 0;
                                          })}});
    auto special = [](LuaState& l) {
        return Self<match3::SpecialGenerator>(l, "SpecialGenerator")->get();
    };
    context.registerTypeMetatable(
        kSpecial,
        Record{{"getType", Fn([special](LuaState& l) {
                    // type() answers a reference; its address is wrapped in the same kind of value
                    // view that GetSpecialGenerator gives, so the result can be passed back to
                    // Level:getSpecialGenerator.
                    l.pushObject(std::make_shared<LevelValue<const match3::SpecialGeneratorType*>>(
                        &special(l)->type(), kSpecialType));
                    return 1;
                })},
               {"getMax", Fn([special](LuaState& l) {
                    l.pushNumber(special(l)->max);
                    return 1;
                })},
               {"getPercent", Fn([special](LuaState& l) {
                    // The cast makes this a floating-point division: a percent of half FullCount
                    // gives 0.5, where whole numbers would give 0.
                    l.pushNumber(special(l)->percent /
                                 static_cast<double>(match3::SpecialGenerator::FullCount));
                    return 1;
                })},
               {"getCount", Fn([special](LuaState& l) {
                    l.pushNumber(special(l)->count);
                    return 1;
                })},
               {"getMode", Fn([special](LuaState& l) {
                    const match3::SpecialGeneratorMode* mode = special(l)->mode;
                    // The mode is given as its id text, not as a view, and a generator without a
                    // mode passes an empty optional.
                    l.pushString(mode ? std::optional<std::string>(std::string(mode->id))
                                      : std::nullopt);
                    return 1;
                })},
               {"getTag", Fn([special](LuaState& l) {
                    PushOptional(l, special(l)->tag);
                    return 1;
                })},
               {"getSeq", Fn([special](LuaState& l) {
                    // The Lua names differ from the fields here: getSeq reads sequence, and
                    // getTasks below reads counters.
                    PushOptional(l, special(l)->sequence);
                    return 1;
                })},
               {"getTasks", Fn([special](LuaState& l) {
                    PushOptional(l, special(l)->counters);
                    return 1;
                })}});
}

}  // namespace

int LuaLevelModule::load(LuaState& lua) {
    // Registered first, so that the methods are in place before the functions of the returned
    // table can push a view.
    RegisterTypes(lua.getContext());
    Record table{
        {"GetLevelMode", Fn([](LuaState& l) {
             const match3::LevelMode* mode = match3::LevelMode::Find(TextArg(l, 1));
             if (mode)
                 l.pushObject(std::make_shared<LevelValue<const match3::LevelMode*>>(mode, kMode));
             else
                 l.pushNil();
             return 1;
         })},
        {"GetSpecialGenerator", Fn([](LuaState& l) {
             const match3::SpecialGeneratorType* type =
                 match3::SpecialGeneratorType::Find(TextArg(l, 1));
             if (type)
                 l.pushObject(std::make_shared<LevelValue<const match3::SpecialGeneratorType*>>(
                     type, kSpecialType));
             else
                 l.pushNil();
             return 1;
         })},
    };
    lua.pushTable(table);
    return 1;
}

void LuaLevelModule::PushLevel(LuaState& lua, const std::shared_ptr<Level>& level) {
    if (!level) {
        lua.pushNil();
        return;
    }
    // The weak pointer lets the level be destroyed while a script still holds the view. No
    // condition is given, as a level view made this way is a root; parts reached from it add
    // theirs in PushPart.
    lua.pushObject(std::make_shared<LevelPart<Level>>(std::weak_ptr<void>(level), nullptr,
                                                      level.get(), kLevel));
}

void LuaLevelModule::PushGenerator(LuaState& lua, const std::shared_ptr<Level>& level,
                                   match3::Generator* generator) {
    if (!level || !generator) {
        lua.pushNil();
        return;
    }
    // A raw pointer, since capturing the shared pointer would make the condition keep the level
    // alive and defeat the weak owner.
    Level* owner = level.get();
    lua.pushObject(std::make_shared<LevelPart<match3::Generator>>(
        std::weak_ptr<void>(level),
        [owner, generator] {
            // Searches the field's generators by address without reading through the pointer, so a
            // generator that was removed or destroyed simply is not found. An empty set gives
            // false.
            const match3::GeneratorSet& set = owner->field.generators;
            for (size_t i = 0; i < set.count(); ++i)
                if (set.at(i) == generator)
                    return true;
            return false;
        },
        generator, kGenerator));
}

// Needs no owner or condition, since the view's own reference keeps the record alive even after
// the level lets go of it.
void LuaLevelModule::PushCellColorWeight(LuaState& lua, match3::CellColorWeight* weight) {
    if (!weight) {
        lua.pushNil();
        return;
    }
    lua.pushObject(std::make_shared<CellWeightView>(weight));
}

// The caller decides how long the view is good: it supplies the owner and the condition, and both
// are moved into the view. Null data gives nil and the two are dropped.
void LuaLevelModule::PushChipData(LuaState& lua, std::weak_ptr<void> owner,
                                  std::function<bool()> reach, match3::ChipDataContainer* data) {
    if (!data) {
        lua.pushNil();
        return;
    }
    lua.pushObject(std::make_shared<LevelPart<match3::ChipDataContainer>>(
        std::move(owner), std::move(reach), data, kChipData));
}

void LuaLevelModule::PushInstance(LuaState& lua, const std::shared_ptr<LevelInstance>& instance) {
    if (!instance) {
        lua.pushNil();
        return;
    }
    // Like a level view, this one is a root with a weak owner. A level that a script gets through
    // getLevel is then bound to this instance, not to the level's own shared pointer.
    lua.pushObject(std::make_shared<LevelPart<LevelInstance>>(std::weak_ptr<void>(instance),
                                                              nullptr, instance.get(), kInstance));
}

}  // namespace kestrel
