#pragma once
// The recipe of a named symbol: every createInstance builds a fresh display object that draws
// it, and findAtlases lists the atlases it draws from (with repeats), so that callers can
// request them.

#include <memory>
#include <vector>

#include "display/atlas/Atlas.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class DisplayTemplate {
public:
    virtual ~DisplayTemplate() = default;
    virtual DisplayObjectRef createInstance() const = 0;
    virtual void findAtlases(std::vector<AtlasPtr>& out) const = 0;
};

using DisplayTemplatePtr = std::shared_ptr<const DisplayTemplate>;

// The symbol's rectangle (or bounds rectangle) in its local coordinates.
struct SymbolRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace kestrel
