#pragma once
// A field object held across time by an action: the object and the generation of its pooled
// view transform when the handle was made. An object gives its view transform back to the
// pool when it is destroyed, so a changed generation means the object is gone (and maybe
// reused for another piece): get() then answers null and the holder acts on nothing.

#include <cstdint>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "utils/FreeList.h"

namespace match3 {

class FieldObjectHandle {
public:
    FieldObjectHandle() = default;
    // An object without a view transform (not initialised, or destroyed) gives an empty handle.
    explicit FieldObjectHandle(FieldObject* object) {
        PropTransform2DObject* view = object ? object->viewTransform() : nullptr;
        if (!view)
            return;
        object_ = object;
        view_ = view;
        generation_ = Pool::generationOf(view);
    }

    // The object while it lives; null once it was destroyed.
    FieldObject* get() const {
        // The view transforms' pool is never destroyed, so its headers are always readable.
        if (!view_ || Pool::generationOf(view_) != generation_)
            return nullptr;
        return object_;
    }
    void reset() { *this = FieldObjectHandle(); }

private:
    using Pool = kestrel::FreeList<PropTransform2DObject>;

    FieldObject* object_ = nullptr;
    PropTransform2DObject* view_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace match3
