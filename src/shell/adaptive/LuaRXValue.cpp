#include "shell/adaptive/LuaRXValue.h"

#include <unordered_map>

#include "adaptive/rx/RXValues.h"
#include "fx/props/RXFXProperty.h"
#include "shell/adaptive/LuaAdaptiveRX.h"

namespace kestrel {

namespace {

// The live handle of each value that has one; only looked up, never walked. A handle holds its
// value, so no other value can take the address while its entry stands.
std::unordered_map<const IRXValue*, std::weak_ptr<LuaRXValue>>& Live() {
    static std::unordered_map<const IRXValue*, std::weak_ptr<LuaRXValue>> live;
    return live;
}

const char* TypeOf(const IRXValue& value) {
    if (dynamic_cast<const RXVariable*>(&value))
        return luarx::RXVariableType;
    if (dynamic_cast<const RXFXProperty*>(&value))
        return luarx::RXFXPropertyType;
    if (dynamic_cast<const RXProxy*>(&value))
        return luarx::RXProxyType;
    return luarx::IRXValueType;
}

}  // namespace

std::shared_ptr<LuaRXValue> LuaRXValue::Of(RXValuePtr value) {
    auto& live = Live();
    if (auto found = live.find(value.get()); found != live.end())
        if (std::shared_ptr<LuaRXValue> handle = found->second.lock())
            return handle;
    auto handle = std::make_shared<LuaRXValue>(std::move(value));
    live[handle->value_.get()] = handle;
    return handle;
}

LuaRXValue::LuaRXValue(RXValuePtr value) : value_(std::move(value)), typeName_(TypeOf(*value_)) {}

LuaRXValue::~LuaRXValue() {
    auto& live = Live();
    // A newer handle of the same value may stand in the entry already.
    if (auto found = live.find(value_.get()); found != live.end() && found->second.expired())
        live.erase(found);
}

}  // namespace kestrel
