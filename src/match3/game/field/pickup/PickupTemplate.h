#pragma once
// The look and timing of one kind of score pickup: the id it answers, the effect function the
// scripts decide it with, and the template table handed to that function as its data.
//
// The callback's result is read straight off the Lua stack into a Result, so that its two
// effects stay nodes (a plain-object copy would lose them).

#include <cstdint>
#include <memory>
#include <string>

#include "data/Value.h"

namespace kestrel {
class ApplicationContext;
class FX;
class LuaReference;
class LuaState;
class PropTransform2D;
}  // namespace kestrel

namespace match3 {

class GameFieldResources;
class IConfigContext;
class PickupTransform2D;

class PickupTemplate {
public:
    static constexpr const char* DefaultCallback = "PickupOld";

    // What a callback answered; every key it left out keeps its default here.
    struct Result {
        std::string particleSymbol;
        std::string pickupSymbol;
        bool instant = false;
        // Counted references (incRef) the receiver runs or drops (Result::release).
        kestrel::FX* particleFX = nullptr;
        kestrel::FX* pickupFX = nullptr;
        double flyDelay = 0;
        double startDelay = 0;
        bool hasParticleColor = false;
        uint32_t particleColor = 0;
        bool spawnBehind = false;

        Result() = default;
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        ~Result() { release(); }
        // Drops the effects not taken.
        void release();
        // Every key back to its default.
        void clear();
    };

    // A template from one template table: "invalid value for 'id': expected String" without a
    // text id, the same for a callback that is present but no text.
    static std::unique_ptr<PickupTemplate> Parse(const IConfigContext& context,
                                                 const kestrel::Value& data);

    PickupTemplate() = default;
    ~PickupTemplate();
    PickupTemplate(const PickupTemplate&) = delete;
    PickupTemplate& operator=(const PickupTemplate&) = delete;

    // Resolves the callback along the current theme chain and keeps a Lua copy of the data.
    // A callback the effects lack is warned about once here; its runs answer the defaults.
    void initialize(kestrel::ApplicationContext& context, GameFieldResources& resources);
    void dispose();

    // Calls the callback with the contract's seven arguments. A failing call is logged ("Lua
    // error in pickup callback:") and, like a result that is no table, answers the defaults.
    void runCallback(kestrel::LuaState& lua, PickupTransform2D& pickupTransform,
                     kestrel::PropTransform2D& particleTransform, double totalTime, int32_t seed,
                     bool flag, int32_t extraDelay, Result& out) const;

    const std::string& id() const { return id_; }
    const std::string& callback() const { return callback_; }
    const kestrel::Value& params() const { return params_; }
    bool resolved() const { return callbackRef_ != nullptr; }

private:
    std::string id_;
    std::string callback_ = DefaultCallback;
    kestrel::Value params_;
    std::shared_ptr<kestrel::LuaReference> callbackRef_;
    std::shared_ptr<kestrel::LuaReference> paramsRef_;
};

}  // namespace match3
