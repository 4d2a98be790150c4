#pragma once
// The symbol of a name that has none: an empty display object, drawing from no atlas.

#include "display/atlas/DisplayTemplate.h"

namespace kestrel {

class NullDisplayTemplate final : public DisplayTemplate {
public:
    DisplayObjectRef createInstance() const override { return DisplayObject::Make(); }
    void findAtlases(std::vector<AtlasPtr>&) const override {}
};

}  // namespace kestrel
