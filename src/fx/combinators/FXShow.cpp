/*
 * Applies one visibility flag to the collected objects on the first advance, finish or interrupt.
 */
#include "fx/combinators/FXShow.h"

namespace kestrel {

FXShow::FXShow(DisplayObject* object, bool flag) : flag_(flag) {
    add(object);
}

FXShow* FXShow::add(DisplayObject* object) {
    // Null is skipped, while an object added twice is kept twice.
    if (object)
        objects_.emplace_back(object);
    return this;
}

FX* FXShow::advance(FXRunContext&, double) {
    apply();
    return nullptr;
}

FX* FXShow::clone() {
    auto* copy = new FXShow(nullptr, flag_);
    copy->objects_ = objects_;
    return copy;
}

void FXShow::apply() {
    // Moved into a local first, so a nested apply started by setVisible does not go through the
    // same objects again.
    const std::vector<DisplayRef<DisplayObject>> objects = std::move(objects_);
    for (const auto& object : objects)
        object->setVisible(flag_);
}

}  // namespace kestrel
