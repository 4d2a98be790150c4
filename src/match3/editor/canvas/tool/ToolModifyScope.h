#pragma once
// One modify transaction of the canvas's cell primitives for as long as it lives, so the check
// of snake and sausage pieces runs once, on the finished edit, and an error thrown halfway
// still closes the transaction.

#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"

namespace match3 {

class ToolModifyScope {
public:
    explicit ToolModifyScope(CanvasCellPrimitives& primitives) : primitives_(primitives) {
        primitives_.beginModify();
    }
    ~ToolModifyScope() { primitives_.endModify(); }
    ToolModifyScope(const ToolModifyScope&) = delete;
    ToolModifyScope& operator=(const ToolModifyScope&) = delete;

private:
    CanvasCellPrimitives& primitives_;
};

}  // namespace match3
