/*
 * Keeps the object in a generation-checked handle, so the fade can run long after Make without
 * touching a destroyed object.
 */
#pragma once
// Fades out the sound its field object plays under the tag, over the seconds.

#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class FXSoundFade final : public FXAction {
public:
    static FXSoundFade* Make(FieldObject& object, std::string tag, double seconds) {
        return new FXSoundFade(FieldObjectHandle(&object), std::move(tag), seconds);
    }
    // The clone copies the handle with its recorded generation, so it aims at the same object and
    // goes idle together with this action.
    kestrel::FX* clone() override { return new FXSoundFade(object_, tag_, seconds_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (FieldObject* object = object_.get())
            object->sound_fade(tag_, seconds_);
    }

private:
    FXSoundFade(const FieldObjectHandle& object, std::string tag, double seconds)
        : object_(object), tag_(std::move(tag)), seconds_(seconds) {}

    FieldObjectHandle object_;
    std::string tag_;
    double seconds_;
};

}  // namespace match3
