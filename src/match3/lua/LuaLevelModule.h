#pragma once
// The Lua module "core.game.level": read access to level documents for the application
// context's scripts, through userdata types of the level model's classes.
//
// Scripts never hold a level part itself: each userdata is a view that names its part and
// the owner it is reached from (a level or level instance held in shared ownership by
// whoever handed it over). A view whose owner is gone, or whose part left the level (a wave
// removed, the level reset), reads as nil, so a method called on it fails with the
// self-check error instead of reaching freed memory.
//
// Not built yet, and refused by name when called: Level:getField.

#include <functional>
#include <memory>

#include "lua/LuaInterfaces.h"

namespace match3 {
class CellColorWeight;
class ChipDataContainer;
class Generator;
class Level;
class LevelInstance;
}  // namespace match3

namespace kestrel {

class LuaLevelModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.game.level";
    int load(LuaState& lua) override;

    // Pushes a view of the level (or of the instance); the module must be loaded in the
    // state's context.
    static void PushLevel(LuaState& lua, const std::shared_ptr<match3::Level>& level);
    static void PushInstance(LuaState& lua, const std::shared_ptr<match3::LevelInstance>& instance);
    // A generator of the level's field; its view reads as nil once the generator left it.
    static void PushGenerator(LuaState& lua, const std::shared_ptr<match3::Level>& level,
                              match3::Generator* generator);
    // A colour weight record; the userdata holds one reference of it while Lua holds it.
    static void PushCellColorWeight(LuaState& lua, match3::CellColorWeight* weight);
    // A snail's or egg's chip data, alive while the owner lives and reach() holds (the
    // caller says where the data is reached from).
    static void PushChipData(LuaState& lua, std::weak_ptr<void> owner, std::function<bool()> reach,
                             match3::ChipDataContainer* data);
};

}  // namespace kestrel
