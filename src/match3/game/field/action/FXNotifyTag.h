#pragma once
// Sends a tag message to its field object ("set", "inc", "dec", "unset" change the tag; every
// word also reaches the object's primary view and listeners).

#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class FXNotifyTag final : public FXAction {
public:
    static FXNotifyTag* Make(FieldObject& object, std::string tag, std::string action) {
        return new FXNotifyTag(FieldObjectHandle(&object), std::move(tag), std::move(action));
    }
    kestrel::FX* clone() override { return new FXNotifyTag(object_, tag_, action_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (FieldObject* object = object_.get())
            object->notifyTag(tag_, action_);
    }

private:
    FXNotifyTag(const FieldObjectHandle& object, std::string tag, std::string action)
        : object_(object), tag_(std::move(tag)), action_(std::move(action)) {}

    FieldObjectHandle object_;
    std::string tag_;
    std::string action_;
};

}  // namespace match3
