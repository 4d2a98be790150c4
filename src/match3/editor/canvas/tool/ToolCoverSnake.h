#pragma once
// Draws snakes as straight lines, flips them and erases their pieces. A drag from one cell
// along its row or column lays a tail, bodies and a head there on release (a diagonal stroke,
// or one that returns to its first cell, lays nothing), clearing the chips and covers of
// those cells; the line's edits are one modify transaction, so the check of the pieces
// around runs once, on the finished line. A click on a piece flips its whole snake, through
// four states back to the first; Ctrl-click adds a stripe; Shift erases the pieces dragged
// over.

#include <cstdint>
#include <utility>
#include <vector>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CanvasCellPrimitives;
class CoverTypeSnake;

class ToolCoverSnake : public Tool {
public:
    static constexpr int32_t STATE_UNDECIDED = 0;
    static constexpr int32_t STATE_DRAWING = 1;
    static constexpr int32_t STATE_ERASING = 2;

    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    // The cells of the snake being flipped; emptied after every flip.
    static std::vector<std::pair<int32_t, int32_t>> Cells;

    const CoverTypeSnake* pieceAt(int32_t row, int32_t column) const;
    void erase(CanvasCellPrimitives& edit, int32_t row, int32_t column);
    void drawLine(CanvasCellPrimitives& edit);
    void flip(CanvasCellPrimitives& edit, const CoverTypeSnake& clicked);
    // Adds the cells reached from the clicked one walking toward one end.
    void walk(const CoverTypeSnake& clicked, int32_t endType, int32_t step);

    int32_t begin_row = 0;
    int32_t begin_col = 0;
    int32_t last_row = 0;
    int32_t last_col = 0;
    int32_t state = STATE_UNDECIDED;
};

}  // namespace match3
