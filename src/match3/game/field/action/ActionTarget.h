#pragma once
// A target of an action seen as one of the field object's interfaces (a chip, an effect, a
// tiled object), good only while the object lives.

#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

template <class T>
class ActionTarget {
public:
    ActionTarget(FieldObject& object, T& target) : object_(&object), target_(&target) {}

    T* get() const { return object_.get() ? target_ : nullptr; }
    FieldObject* object() const { return object_.get(); }

private:
    FieldObjectHandle object_;
    T* target_;
};

}  // namespace match3
