/*
 * Loads a pickup module from Lua into checked tunables and a map of templates, then answers
 * lookups by id. initialize fetches the table, parseData fills the fields and the map, and the
 * templates are initialised after that. As loaded_ is set last, a first load that fails leaves
 * get_template refusing lookups.
 */
#include "match3/game/field/pickup/PickupConfig.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/modules/LuaUtils.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/ApplicationContext.h"

namespace match3 {

namespace {

constexpr const char* LogSender = "field-resources";

// Whether the error is require's own report that no searcher knows the module (Lua 5.3's
// text), as opposed to an error inside a module that exists.
bool IsModuleNotFound(const std::string& what, const std::string& module) {
    // The name is part of the search, so a module that exists but requires an absent one is not
    // itself taken for missing.
    return what.find("module '" + module + "' not found") != std::string::npos;
}

}  // namespace

void PickupConfig::initialize(kestrel::ApplicationContext& context, GameFieldResources& resources,
                              const GameConstants& constants, const std::string& module) {
    module_ = module;
    kestrel::Log.debug(LogSender, "Initialized PickupConfig from $(module)",
                       kestrel::Record{{"module", module_}});
    const std::shared_ptr<kestrel::LuaContext>& main = context.mainLua();
    kestrel::Value data;
    try {
        data = kestrel::LuaUtils::GetConfig(*main, module);
    } catch (const kestrel::LuaError& e) {
        if (!IsModuleNotFound(e.what(), module))
            throw;
        kestrel::Log.warning(LogSender,
                             "Pickup configuration $(module) is missing: its pickups are refused",
                             kestrel::Record{{"module", module_}});
        return;
    }
    // An empty Lua table converts to an empty list.
    if (data.isArray() && data.asArray()->empty())
        data = kestrel::Value(kestrel::Record());
    if (!data.isRecord())
        throw kestrel::Error("invalid node - expected table");
    parseData(constants, *data.asRecord());
    for (auto& [id, pickupTemplate] : templates_)
        pickupTemplate->initialize(context, resources);
    lua_ = main.get();
    loaded_ = true;
}

void PickupConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    // FlySpeed divides the distance in PickupInstance::FlightTime; zero would give an infinite
    // time, which that method turns into 0.
    if (!std::isfinite(FlySpeed) || FlySpeed <= 0)
        throw kestrel::Error("invalid value for 'FlySpeed': expected a positive number");
    templates_.clear();
    const kestrel::Value* list = data.find("pickups");
    if (!list || list->isNullish())
        return;
    if (list->isArray()) {
        for (const kestrel::Value& entry : *list->asArray()) {
            std::unique_ptr<PickupTemplate> parsed = PickupTemplate::Parse(context, entry);
            const std::string id = parsed->id();
            // A later entry with the same id replaces the earlier one.
            templates_[id] = std::move(parsed);
        }
    } else if (list->isRecord() && list->asRecord()->empty()) {
        // An empty Lua table converts to an empty record.
    } else {
        throw kestrel::Error("invalid value for 'pickups': expected a list of templates");
    }
}

void PickupConfig::dispose() {
    for (auto& [id, pickupTemplate] : templates_)
        pickupTemplate->dispose();
    kestrel::Log.debug(LogSender, "Disposed PickupConfig of $(module)",
                       kestrel::Record{{"module", module_}});
}

// Looks in this configuration, then in the parent, which does its own "Generic" fallback and
// either returns a template or throws. So the "Generic" of this configuration serves an unknown id
// only when there is no parent. The recursion ends because a missing "Generic" is not looked up
// again.
const PickupTemplate* PickupConfig::get_template(const std::string& id) const {
    if (id.empty())
        return nullptr;
    // A configuration that was never given a module passes this check and goes on to its parent.
    if (!loaded_ && !module_.empty())
        throw kestrel::Error("pickup configuration '" + module_ + "' is not loaded");
    auto found = templates_.find(id);
    if (found != templates_.end())
        return found->second.get();
    if (parent_)
        return parent_->get_template(id);
    if (id != "Generic")
        return get_template("Generic");
    throw kestrel::Error("can't find any pickup template '" + id + "'");
}

}  // namespace match3
