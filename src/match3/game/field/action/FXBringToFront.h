#pragma once
// Brings its field object to the front of its sort layer: the object's order token becomes
// the newest.

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class FXBringToFront final : public FXAction {
public:
    static FXBringToFront* Make(FieldObject& object) {
        return new FXBringToFront(FieldObjectHandle(&object));
    }
    kestrel::FX* clone() override { return new FXBringToFront(object_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (FieldObject* object = object_.get())
            object->bringToFront();
    }

private:
    explicit FXBringToFront(const FieldObjectHandle& object) : object_(object) {}

    FieldObjectHandle object_;
};

}  // namespace match3
