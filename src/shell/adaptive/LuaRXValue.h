#pragma once
// A reactive value as a script holds it. There is one live handle per value, so the value
// pushed twice is the same object to Lua and compares equal; the handle holds the value.

#include <memory>
#include <string>

#include "adaptive/rx/RX.h"
#include "data/Value.h"

namespace kestrel {

class LuaRXValue final : public Object {
public:
    // The value's live handle, made when it has none.
    static std::shared_ptr<LuaRXValue> Of(RXValuePtr value);
    explicit LuaRXValue(RXValuePtr value);
    ~LuaRXValue() override;
    LuaRXValue(const LuaRXValue&) = delete;
    LuaRXValue& operator=(const LuaRXValue&) = delete;

    const RXValuePtr& get() const { return value_; }
    // The Lua type of the value's kind: RXVariable, RXFXProperty, RXProxy or IRXValue.
    std::string className() const override { return typeName_; }

private:
    RXValuePtr value_;
    const char* typeName_;
};

}  // namespace kestrel
