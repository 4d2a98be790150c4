#pragma once
// Puts sausage dogs and draws their lines of sausages. A tap puts a dog; a drag along a row
// or column puts, on release, a dog on the first cell and sausages pointing back to it on
// the others (no new dog where the line goes on from a dog or from the end of a line of the
// same side); a diagonal stroke does nothing. The line's edits are one modify transaction.
// Shift erases the dogs and sausages dragged over.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CanvasCellPrimitives;
class Side;

class ToolCoverDog : public Tool {
public:
    static constexpr int32_t STATE_TAP = 0;
    static constexpr int32_t STATE_DRAWING = 1;
    static constexpr int32_t STATE_ERASE = 2;

    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    void putDog(CanvasCellPrimitives& edit, int32_t row, int32_t column);
    void putSausage(CanvasCellPrimitives& edit, int32_t row, int32_t column, const Side& side);
    void erase(CanvasCellPrimitives& edit, int32_t row, int32_t column);
    bool holdsDog(int32_t row, int32_t column) const;
    // Whether the begin cell already ends a line toward the side's dog: a dog, or a sausage
    // of that side.
    bool beginEndsLine(const Side& side) const;

    int32_t begin_row = 0;
    int32_t begin_col = 0;
    int32_t last_row = 0;
    int32_t last_col = 0;
    int32_t state = STATE_TAP;
};

}  // namespace match3
