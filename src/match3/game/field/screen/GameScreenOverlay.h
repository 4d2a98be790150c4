#pragma once
// The match screen's layer above the field: board highlights by priority.
// Issue 67 builds the rest.

#include <cstdint>
#include <vector>

namespace kestrel {
class DisplayObject;
}

namespace match3 {

class FieldRegion;

class GameScreenOverlay {
public:
    virtual ~GameScreenOverlay() = default;
    virtual void reset() {}
    virtual void resetHighlight(int32_t /*priority*/, bool /*active*/,
                                const FieldRegion* /*region*/) {}
    // `objects` are shown above the highlight with the region (none: only the region).
    virtual void updateHighlight(
        int32_t /*priority*/, bool /*active*/, const FieldRegion* /*region*/,
        const std::vector<kestrel::DisplayObject*>* /*objects*/ = nullptr) {}
};

}  // namespace match3
