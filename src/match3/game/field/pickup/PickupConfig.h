#pragma once
// One score pickup configuration module ("game.config.pickups" or its tutorial set): the
// flight tunables, checked as a configuration record, and the templates of its "pickups"
// list by id. A template id the configuration lacks is looked up in its parent, else as
// "Generic".
//
// A module the scripts do not have at all is warned about ("Pickup configuration $(module) is
// missing", sender "field-resources") and leaves the configuration unloaded: its lookups are
// refused with "pickup configuration '<module>' is not loaded", so a flight is never made
// from placeholders. A module that is there must be complete.

#include <map>
#include <memory>
#include <string>

#include "match3/game/field/pickup/PickupTemplate.h"
#include "match3/utils/Config.h"

namespace kestrel {
class ApplicationContext;
class LuaState;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class GameFieldResources;

class PickupConfig : public Config {
public:
    explicit PickupConfig(const PickupConfig* parent = nullptr) : parent_(parent) {}
    PickupConfig(const PickupConfig&) = delete;
    PickupConfig& operator=(const PickupConfig&) = delete;

    // Requires the module on the main Lua state, parses the tunables and the templates and
    // initialises every template. Logs "Initialized PickupConfig from $(module)" (debug,
    // sender "field-resources") as it begins.
    void initialize(kestrel::ApplicationContext& context, GameFieldResources& resources,
                    const GameConstants& constants, const std::string& module);
    // The tunables and the "pickups" list of an already converted module table; FlySpeed
    // must be a positive finite number ("invalid value for 'FlySpeed': expected a positive
    // number").
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;
    // Releases the templates' Lua references; logs "Disposed PickupConfig of $(module)".
    void dispose();

    // Null for an empty id; raises "can't find any pickup template '<id>'" when neither this
    // configuration nor its parent has the id or "Generic".
    const PickupTemplate* get_template(const std::string& id) const;

    const PickupConfig* parent() const { return parent_; }
    // The configuration module; empty before initialize.
    const std::string& module() const { return module_; }
    bool loaded() const { return loaded_; }
    kestrel::LuaState* lua() const { return lua_; }
    const std::map<std::string, std::unique_ptr<PickupTemplate>>& templates() const {
        return templates_;
    }

    double ScoreMinOverflow = Num("ScoreMinOverflow", &PickupConfig::ScoreMinOverflow);
    double ScoreMinCut = Num("ScoreMinCut", &PickupConfig::ScoreMinCut);
    double ScorePow = Num("ScorePow", &PickupConfig::ScorePow);
    double ScoreSpeedConst = Num("ScoreSpeedConst", &PickupConfig::ScoreSpeedConst);
    double ScoreSpeedMult = Num("ScoreSpeedMult", &PickupConfig::ScoreSpeedMult);
    double AlphaPow = Num("AlphaPow", &PickupConfig::AlphaPow);
    double GlowStartTime = Num("GlowStartTime", &PickupConfig::GlowStartTime);
    double GlowTime = Num("GlowTime", &PickupConfig::GlowTime);
    double GlowMax = Num("GlowMax", &PickupConfig::GlowMax);
    double ShineStartTime = Num("ShineStartTime", &PickupConfig::ShineStartTime);
    double ShineTime = Num("ShineTime", &PickupConfig::ShineTime);
    std::string PickupFX = Str("PickupFX", &PickupConfig::PickupFX);
    std::string ParticleFX = Str("ParticleFX", &PickupConfig::ParticleFX);
    std::string PickupName = Str("PickupName", &PickupConfig::PickupName);
    std::string ParticleName = Str("ParticleName", &PickupConfig::ParticleName);
    double FlySpeed = Num("FlySpeed", &PickupConfig::FlySpeed);
    double FlyExtraTime = Num("FlyExtraTime", &PickupConfig::FlyExtraTime);
    double FlyPowIn = Num("FlyPowIn", &PickupConfig::FlyPowIn);
    double FlyPowOut = Num("FlyPowOut", &PickupConfig::FlyPowOut);
    double FlyOffset = Num("FlyOffset", &PickupConfig::FlyOffset);
    double FlyDelay = Num("FlyDelay", &PickupConfig::FlyDelay);
    int32_t PreferLarger = Int("PreferLarger", &PickupConfig::PreferLarger);

private:
    const PickupConfig* parent_;
    std::string module_;
    bool loaded_ = false;
    kestrel::LuaState* lua_ = nullptr;
    std::map<std::string, std::unique_ptr<PickupTemplate>> templates_;
};

}  // namespace match3
