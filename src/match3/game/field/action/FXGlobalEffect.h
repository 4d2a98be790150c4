#pragma once
// Calls the screen's Lua callback "global_effect" of the field its object was on when the
// action was built, with the name. A Lua error there is logged by the callback table.

#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class GameField;

class FXGlobalEffect final : public FXAction {
public:
    // An object on no field gives an action that does nothing.
    static FXGlobalEffect* Make(FieldObject& object, std::string name) {
        return new FXGlobalEffect(FieldObjectHandle(&object), object.field(), std::move(name));
    }
    kestrel::FX* clone() override { return new FXGlobalEffect(object_, field_, name_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXGlobalEffect(const FieldObjectHandle& object, GameField* field, std::string name)
        : object_(object), field_(field), name_(std::move(name)) {}

    // The field outlives its objects: it is safe to reach while the object lives.
    FieldObjectHandle object_;
    GameField* field_;
    std::string name_;
};

}  // namespace match3
