#pragma once
// The engine's hint configuration: the highlight region that level scripts set.

#include "match3/engine/field/FieldRegion.h"

namespace match3 {

class HintConfig {
public:
    void reset() {
        highlightActive = false;
        highlight.clear();
    }

    bool highlightActive = false;
    FieldRegion highlight;
};

}  // namespace match3
