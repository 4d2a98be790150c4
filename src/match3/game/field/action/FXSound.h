#pragma once
// Plays a sound on its field object: on the player's field only; under a non-empty tag the
// playback replaces (and fades out) the one playing under the same tag.

#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class FXSound final : public FXAction {
public:
    static FXSound* Make(FieldObject& object, std::string name, std::string tag) {
        return new FXSound(FieldObjectHandle(&object), std::move(name), std::move(tag));
    }
    kestrel::FX* clone() override { return new FXSound(object_, name_, tag_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (FieldObject* object = object_.get())
            object->sound_play(name_, tag_);
    }

private:
    FXSound(const FieldObjectHandle& object, std::string name, std::string tag)
        : object_(object), name_(std::move(name)), tag_(std::move(tag)) {}

    FieldObjectHandle object_;
    std::string name_;
    std::string tag_;
};

}  // namespace match3
