/*
 * Defines the shared placement values and looks them up by exact, case-sensitive id; results point
 * at static objects, so nobody frees them.
 */
#include "display/text/VerticalAlign.h"

namespace kestrel {

const VerticalAlign VerticalAlign::Center("center");
const VerticalAlign VerticalAlign::Top("top");
const VerticalAlign VerticalAlign::Bottom("bottom");

const VerticalAlign* VerticalAlign::Find(const std::string& id) {
    for (const VerticalAlign* value : {&Center, &Top, &Bottom})
        if (value->id_ == id)
            return value;
    return nullptr;
}

}  // namespace kestrel
