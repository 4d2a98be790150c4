#pragma once
// The static layout of a board, built as a list of sprites from the engine's cells inside the
// camera's loaded frame and drawn in world coordinates: the checkerboard of cells, a border
// piece per corner point chosen by the mask of its four cells (1 top left, 2 top right,
// 4 bottom left, 8 bottom right), inner-corner pieces where the outline turns inward, and pipes
// on fall-through cells. While the camera clips, the layout is cut to the camera's window and
// the window frame is drawn around it, outside the window only.
//
// A position counts as a cell when it lies in the loaded frame and the engine field has a cell
// there that is not blocked.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/atlas/SpriteTemplate.h"
#include "display/render/Render2D.h"
#include "match3/game/field/background/WindowFrame.h"

namespace match3 {

class Field;
class FieldFrame;
class GameField;
class GameFieldView;
class Level;

class FieldLayoutRender {
public:
    // The cell size the pieces are drawn for; sprites are scaled by CellSize / BaseCellSize.
    static constexpr double BaseCellSize = 114;

    // One sprite of the layout: the template's rectangle drawn around (x, y), scaled. The
    // template belongs to the field's resources, which outlive the layout; null when missing.
    struct Sprite {
        double x = 0, y = 0;
        double scaleX = 1, scaleY = 1;
        const kestrel::SpriteTemplate* sprite = nullptr;
    };

    explicit FieldLayoutRender(GameFieldView& view);

    // Takes the field from the view.
    void initialize();
    // Rebuilds the sprite list from the board (cells of the engine field, fall-through cells
    // of the level; either may be absent) inside the camera's loaded frame, then invalidates
    // the view's background cache.
    void rebuild(const Field* cells, const Level* level);
    // Draws the layout on the renderer's current matrix, which must map world coordinates.
    void render(kestrel::Render2D& render);
    // Empties the sprite list.
    void reset() { sprites_.clear(); }

    const std::vector<Sprite>& sprites() const { return sprites_; }
    // The window frame's quads for the camera's current clip region, as render draws them.
    const std::vector<WindowFrame::Quad>& windowFrameQuads();
    bool isCell(int32_t row, int32_t column) const;

private:
    // Inline: the rebuild adds two sprites a loaded position.
    void addSprite(double x, double y, double scaleX, double scaleY,
                   const kestrel::SpriteTemplatePtr& sprite) {
        sprites_.push_back(Sprite{x, y, scaleX * scale_, scaleY * scale_, sprite.get()});
    }
    // The sprites of the loaded frame's cells; fills the grid of which positions are cells.
    void addCells(const FieldFrame& frame);
    size_t gridIndex(int32_t row, int32_t column) const;
    // The pieces of the corner point below right of the position, whose mask is not 0.
    void addBorders(int32_t row, int32_t column, int32_t mask);
    void addInnerCorner(int32_t row, int32_t column, int32_t mask);
    void addPipes(const Level& level);
    void drawWindowFrame(kestrel::Render2D& render);

    GameFieldView& view_;
    GameField* field_ = nullptr;
    const Field* cells_ = nullptr;
    double scale_ = 1;
    std::vector<Sprite> sprites_;
    // Whether each position of the loaded frame and the ring around it is a cell (1 or 0),
    // row by row from (gridRow_, gridColumn_), as the last rebuild found.
    std::vector<uint8_t> grid_;
    int32_t gridRow_ = 0, gridColumn_ = 0, gridColumns_ = 0;
    WindowFrame windowFrame_;
    WindowFrame::IsCell isCellQuery_;
    // The quads render hands to the renderer, in runs of one texture; kept to reuse memory.
    std::vector<kestrel::Render2D::Quad> quads_;
};

}  // namespace match3
