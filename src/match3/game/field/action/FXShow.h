#pragma once
// Shows or hides the view that was its field object's primary view when the action was built,
// even when the object's primary view changed since. The view belongs to the object, so the
// action acts only while the object lives.

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"
#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class FXShow final : public FXAction {
public:
    // An object without a primary view gives an action that does nothing.
    static FXShow* Make(FieldObject& object, bool flag) {
        return new FXShow(FieldObjectHandle(&object), object.primaryView(), flag);
    }
    kestrel::FX* clone() override { return new FXShow(object_, view_, flag_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (view_ && object_.get())
            view_->setVisible(flag_);
    }

private:
    FXShow(const FieldObjectHandle& object, ObjectView* view, bool flag)
        : object_(object), view_(view), flag_(flag) {}

    FieldObjectHandle object_;
    ObjectView* view_;
    bool flag_;
};

}  // namespace match3
