/*
 * Turns one template table into the look and timing of a score pickup by running a Lua effect
 * function. Parse checks the table and keeps it whole; initialize resolves the function and copies
 * the table into Lua, holding a reference to both; runCallback pushes them with the flight's
 * values, calls the function and reads the returned table into a Result. Without both references
 * runCallback returns at once, so initialize has to come first. Effects in a Result are counted
 * references, so they outlive the Lua stack values they were read from.
 */
#include "match3/game/field/pickup/PickupTemplate.h"

#include <cmath>

#include "error/Error.h"
#include "fx/combinators/FX.h"
#include "log/Logger.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/field/lua/LuaFieldActions.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/PickupTransform2D.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/fx/LuaFXTypes.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr const char* LogSender = "pickups";

[[noreturn]] void ExpectedString(const char* key) {
    throw kestrel::Error(std::string("invalid value for '") + key + "': expected String");
}

// The effect node at idx, counted; null for anything else.
kestrel::FX* TakeNode(kestrel::LuaState& lua, int idx) {
    kestrel::FX* node = kestrel::LuaFXTypes::ToNode(lua, idx);
    if (node)
        node->incRef();
    return node;
}

}  // namespace

void PickupTemplate::Result::clear() {
    release();
    particleSymbol.clear();
    pickupSymbol.clear();
    instant = false;
    flyDelay = 0;
    startDelay = 0;
    hasParticleColor = false;
    particleColor = 0;
    spawnBehind = false;
}

void PickupTemplate::Result::release() {
    // Nulling the pointer after its decRef makes a repeated release harmless, as when clear is
    // followed by the destructor.
    for (kestrel::FX** fx : {&particleFX, &pickupFX})
        if (*fx) {
            (*fx)->decRef();
            *fx = nullptr;
        }
}

std::unique_ptr<PickupTemplate> PickupTemplate::Parse(const IConfigContext&,
                                                      const kestrel::Value& data) {
    if (!data.isRecord())
        ExpectedString("id");
    const kestrel::Record& table = *data.asRecord();
    auto result = std::make_unique<PickupTemplate>();
    const kestrel::Value* id = table.find("id");
    if (!id || !id->isString())
        ExpectedString("id");
    result->id_ = id->asString();
    // A missing callback keeps the default: a table with only an id leaves callback_ at
    // "PickupOld".
    if (const kestrel::Value* callback = table.find("callback")) {
        if (!callback->isString())
            ExpectedString("callback");
        result->callback_ = callback->asString();
    }
    // The whole table is kept, id and callback included, since initialize hands it to the script
    // as data.
    result->params_ = data;
    return result;
}

PickupTemplate::~PickupTemplate() {
    dispose();
}

void PickupTemplate::initialize(kestrel::ApplicationContext&, GameFieldResources& resources) {
    // Dropping the old references first means that, on a repeated call, a name that no longer
    // resolves leaves callbackRef_ null instead of keeping the earlier function.
    dispose();
    if (!resources.lua)
        throw kestrel::Error("pickup template '" + id_ + "' needs the field resources' Lua thread");
    kestrel::LuaState& lua = *resources.lua;
    const int top = lua.getTop();
    if (resources.fx.pushFunction(callback_, lua) && lua.isFunction(-1))
        callbackRef_ = lua.toReference(-1);
    else
        kestrel::Log.warning(LogSender,
                             "Pickup template $(id) names no effect function $(callback): its "
                             "flights take the configuration's defaults",
                             kestrel::Record{{"id", id_}, {"callback", callback_}});
    lua.setTop(top);
    lua.push(params_);
    paramsRef_ = lua.toReference(-1);
    lua.setTop(top);
}

void PickupTemplate::dispose() {
    // Either reference may be null, before initialize or after an earlier dispose, so the
    // destructor can call this at any stage.
    if (callbackRef_)
        callbackRef_->dispose();
    if (paramsRef_)
        paramsRef_->dispose();
    callbackRef_.reset();
    paramsRef_.reset();
}

// Expects out to be new or cleared: a missing text, number or flag leaves its field as it was, and
// the effect slots are overwritten without dropping what they held.
void PickupTemplate::runCallback(kestrel::LuaState& lua, PickupTransform2D& pickupTransform,
                                 kestrel::PropTransform2D& particleTransform, double totalTime,
                                 int32_t seed, bool flag, int32_t extraDelay, Result& out) const {
    if (!callbackRef_ || !paramsRef_)
        return;
    const int top = lua.getTop();
    try {
        callbackRef_->push(lua);
        LuaFieldActions::PushPickupTransform(lua, &pickupTransform);
        PickupInstance* pickup = pickupTransform.pickupInstance();
        // A script may keep the particle wrapper beyond the flight. Its test compares the pickup's
        // present generation with the one recorded here, so it fails once the generation has
        // changed; without a pickup it fails from the start.
        const uint32_t generation =
            pickup ? kestrel::FreeList<PickupInstance>::generationOf(pickup) : 0;
        lua.pushObjectAs(std::make_shared<kestrel::LuaPropTransform>(
                             &particleTransform,
                             [pickup, generation] {
                                 return pickup && kestrel::FreeList<PickupInstance>::generationOf(
                                                      pickup) == generation;
                             },
                             kestrel::luafx::PropTransform2DType),
                         kestrel::luafx::PropTransform2DType);
        paramsRef_->push(lua);
        lua.pushNumber(totalTime);
        lua.pushNumber(seed);
        lua.pushBoolean(flag);
        lua.pushNumber(extraDelay);
        // Seven arguments: two transforms, the params table, total time, seed, flag and extra
        // delay. On a negative status out is left untouched.
        if (lua.pcall(7, 1, "pickup callback") < 0) {
            lua.setTop(top);
            return;
        }
        // The index must be absolute, because getField pushes a value and would shift a relative
        // one.
        const int result = lua.getAbsIndex(-1);
        if (!lua.isTable(result)) {
            kestrel::Log.warning(LogSender,
                                 "Pickup callback $(callback) of $(id) returned no table: the "
                                 "defaults apply",
                                 kestrel::Record{{"callback", callback_}, {"id", id_}});
            lua.setTop(top);
            return;
        }
        // The readers push a field, convert it only if its type fits, then pop it, so a wrong type
        // counts as a missing key.
        const auto text = [&](const char* key, std::string& into) {
            lua.getField(result, key);
            if (lua.isString(-1))
                into = lua.toString(-1).value_or("");
            lua.pop();
        };
        const auto number = [&](const char* key, double& into) {
            lua.getField(result, key);
            if (lua.isNumber(-1))
                into = lua.toNumber(-1);
            lua.pop();
        };
        const auto boolean = [&](const char* key, bool& into) {
            lua.getField(result, key);
            if (lua.isBoolean(-1))
                into = lua.toBoolean(-1);
            lua.pop();
        };
        const auto node = [&](const char* key, kestrel::FX*& into) {
            lua.getField(result, key);
            into = TakeNode(lua, -1);
            lua.pop();
        };
        text("particle_symbol", out.particleSymbol);
        text("pickup_symbol", out.pickupSymbol);
        boolean("instant", out.instant);
        node("particle_fx", out.particleFX);
        node("pickup_fx", out.pickupFX);
        number("fly_delay", out.flyDelay);
        number("start_delay", out.startDelay);
        lua.getField(result, "particle_color");
        if (lua.isNumber(-1)) {
            const double color = lua.toNumber(-1);
            // NaN and infinity leave the colour unset. Otherwise the fraction is cut and the low
            // 32 bits are kept: 255.9 gives 255 and -1 gives 0xFFFFFFFF.
            if (std::isfinite(color)) {
                out.hasParticleColor = true;
                out.particleColor = static_cast<uint32_t>(static_cast<int64_t>(color) & 0xFFFFFFFF);
            }
        }
        lua.pop();
        boolean("spawn_behind", out.spawnBehind);
        // A wait that is no finite, non-negative number would hold the flight for ever.
        for (double* delay : {&out.flyDelay, &out.startDelay})
            if (!std::isfinite(*delay) || *delay < 0)
                *delay = 0;
    } catch (const std::exception& e) {
        kestrel::Log.error("lua", "Lua error in $(context):\n$(e)",
                           kestrel::Record{{"context", std::string("pickup callback")},
                                           {"e", std::string(e.what())}});
        // The throw may come after some keys were read; clearing drops effects already counted and
        // avoids a half-read mix.
        out.clear();
    }
    lua.setTop(top);
}

}  // namespace match3
