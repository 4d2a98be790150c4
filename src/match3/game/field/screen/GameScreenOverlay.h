#pragma once
// The match screen's layer above the field: board highlights by priority.
// Issue 67 builds the rest.

#include <cstdint>

namespace match3 {

class FieldRegion;

class GameScreenOverlay {
public:
    virtual ~GameScreenOverlay() = default;
    virtual void reset() {}
    virtual void resetHighlight(int32_t /*priority*/, bool /*active*/,
                                const FieldRegion* /*region*/) {}
    virtual void updateHighlight(int32_t /*priority*/, bool /*active*/,
                                 const FieldRegion* /*region*/) {}
};

}  // namespace match3
