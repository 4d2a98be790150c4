#pragma once
// The match values the scripts hold as userdata: the level of a match, a recorded play, one
// side's environment, play configuration and driver, and an engine rule preset. "core.game.model"
// registers their Lua types and makes them; "core.game.match3" reads them back from its
// arguments. Each holds its native value by shared reference, so a value the scripts pass on
// stays alive as long as either side uses it.

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/game/field/screen/Match3PlayConfig.h"

namespace match3 {

class GameReplay;
class Match3Controller;
class Match3EnginePreset;
class Match3Environment;
struct Match3Level;

template <class T, const char* Name>
class LuaMatchValue final : public kestrel::Object {
public:
    static constexpr const char* ClassName = Name;

    explicit LuaMatchValue(std::shared_ptr<T> value) : value(std::move(value)) {}
    std::string className() const override { return ClassName; }

    std::shared_ptr<T> value;
};

inline constexpr char Match3LevelTypeName[] = "match3::Match3Level";
inline constexpr char GameReplayTypeName[] = "match3::GameReplay";
inline constexpr char Match3EnvironmentTypeName[] = "match3::Match3Environment";
inline constexpr char Match3PlayConfigTypeName[] = "match3::Match3PlayConfig";
inline constexpr char Match3ControllerTypeName[] = "match3::Match3Controller";
inline constexpr char Match3EnginePresetTypeName[] = "match3::Match3EnginePreset";

using Match3LevelObject = LuaMatchValue<Match3Level, Match3LevelTypeName>;
using GameReplayObject = LuaMatchValue<GameReplay, GameReplayTypeName>;
using Match3EnvironmentObject = LuaMatchValue<Match3Environment, Match3EnvironmentTypeName>;
using Match3PlayConfigObject = LuaMatchValue<Match3PlayConfig, Match3PlayConfigTypeName>;
using Match3ControllerObject = LuaMatchValue<Match3Controller, Match3ControllerTypeName>;
// The registry's presets live for the whole run; the object holds one without owning it.
using Match3EnginePresetObject =
    LuaMatchValue<const Match3EnginePreset, Match3EnginePresetTypeName>;

}  // namespace match3
