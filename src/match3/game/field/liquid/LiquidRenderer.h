#pragma once
// The renderer of the board's liquid layers: every water-logged cell and every dry cell the
// liquid flows into is one quad whose corners carry a fill level (p, in cells) and a
// coordinate along the surface line (q, continuous from cell to cell). The liquid shader turns
// those into a wavy surface line, a checkered and refracted body, a highlight growing with the
// depth and foam while the liquid is agitated.
//
// Three kinds of record (p top-left, top-right, bottom-left, bottom-right):
// - filled: water-logged, the next cell in the flow direction holds reached liquid; p 2, 2, 2, 2.
// - filled edge: water-logged, the next cell does not; edge = the flow direction, p 1 on the
//   edge side's corners, 2 on the far ones.
// - empty edge: a dry cell into which a neighbour flows; edge = that flow direction, p 0 on the
//   edge side's corners, 1 toward the liquid.
//
// A rise (onLiquidIncreases) rebuilds the records of the whole active frame, lowers the cells
// that take part by one and marks them (d2 = 1), so that the eased advance E raises them back
// over 2 seconds: p + (E - d1) × d2 is what the shader reads. The levels belong to the engine
// (LiquidManager, read only). Randomness (the targets) comes from the platform's source.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "match3/game/field/view/ObjectView.h"
#include "render/RenderProgram.h"

namespace kestrel {
class Render2D;
class VertexDescriptor;
}  // namespace kestrel

namespace match3 {

class Field;
class GameField;
class LiquidCellSet;
class LiquidManager;
class Side;

// One drawn cell; pooled.
class LiquidCellData {
public:
    // Taken from the free list, with every value zero and no edge.
    static LiquidCellData* Make(int32_t row, int32_t column);
    void dispose();

    int32_t row = 0;
    int32_t column = 0;
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    double q1 = 0, q2 = 0, q3 = 0, q4 = 0;
    double d1 = 0;
    double d2 = 0;
    const Side* edge = nullptr;
    bool filled = false;
    // During a rise only: the edge the record had before it (set for old edge cells).
    const Side* oldEdge = nullptr;
};

// A point on the liquid's edge that fish and bubbles aim at, in field coordinates.
struct LiquidTarget {
    static LiquidTarget Make(double x, double y, const Side& side) { return {x, y, &side}; }
    double x = 0;
    double y = 0;
    const Side* side = nullptr;
};

class LiquidRenderer : public ObjectView {
public:
    static constexpr double ADVANCE_TIME = 2;
    static constexpr double AGITATION_MOVE = 0.6;
    static constexpr double AGITATION_AMP = 1;
    static constexpr double AGITATION_FREQ = 0;
    static constexpr double AGITATION_OFFSET = 0.35;

    static const kestrel::VertexShader VS;
    static const kestrel::FragmentShader FS;

    // The layout shared by every renderer: position (2 floats), p q d1 d2 (4), corner column,
    // corner row and checker value (3); made with the first renderer.
    static const kestrel::VertexDescriptor& VertexLayout();

    // The field gives CellSize and, when drawing, the program and textures; a renderer without
    // one (tests) uses the default CellSize and is given its engine field directly.
    LiquidRenderer(GameField* field, double alpha, int32_t layer);
    ~LiquidRenderer() override;
    LiquidRenderer(const LiquidRenderer&) = delete;
    LiquidRenderer& operator=(const LiquidRenderer&) = delete;

    // Takes the engine field of the GameField's engine (nothing without one).
    void initializeFromEngine();
    // Takes the engine field, its LiquidManager and its level's liquid cells; the animation
    // at rest. Builds no records.
    void initializeFromEngine(Field& engineField);
    // Disposes every record and forgets the engine field (which may go with the reset).
    void reset();
    void onCellLoaded(int32_t row, int32_t column);
    void onCellUnloaded(int32_t row, int32_t column);
    // The engine has raised the liquid from curLevel to nextLevel and water-logged its cells.
    void onLiquidIncreases(int32_t liquidID, int32_t curLevel, int32_t nextLevel);
    // A point in every dry edge cell of the active frame (in every edge cell when allowFilled);
    // without a dry one, those of every edge cell; may be empty.
    std::vector<LiquidTarget> getTargets(bool allowFilled = false);

    void update(double dt) override;
    // Draws every record as one batch. Without a field (nor one given at construction) it
    // draws with the sources set below, and draws nothing without them.
    void render(GameField* field, kestrel::Render2D& render) override;
    // The program and the three textures (gradient 1, gradient 2, refraction) of a renderer
    // drawn without a field.
    void setDrawSources(const kestrel::RenderProgram* program, int32_t gradient1, int32_t gradient2,
                        int32_t refraction) {
        program_ = program;
        textures_ = {gradient1, gradient2, refraction};
    }

    // The values of the fragment registers 4 to 14, in register order.
    using Constants = std::array<std::array<double, 4>, 11>;
    Constants fragmentConstants() const;

    // Null for a cell without a record.
    const LiquidCellData* record(int32_t row, int32_t column) const;
    size_t recordCount() const { return cells_.size(); }
    double advance() const { return advance_; }
    double phase() const { return phase_; }
    double agitation() const { return agitation_; }
    double highlight() const { return highlight_; }
    double liquidAlpha() const { return liquidAlpha_; }

private:
    double cellSize() const;
    LiquidCellData* find(int32_t row, int32_t column) const;
    // Whether the level has a liquid cell at the position whose liquid has reached it.
    bool reached(int32_t row, int32_t column) const;
    void createCell(int32_t row, int32_t column);
    void drawCell(kestrel::Render2D& render, const LiquidCellData& cell) const;

    GameField* field_;
    Field* engineField_ = nullptr;
    const LiquidManager* manager_ = nullptr;
    const LiquidCellSet* liquid_ = nullptr;
    double advance_ = 1;
    double phase_ = 0;
    double agitation_ = 0;
    double highlight_ = 0.3;
    double liquidAlpha_;
    // The agitation's decay factors for the last frame time (frames mostly repeat it); NaN
    // matches no time.
    double decayTime_ = std::numeric_limits<double>::quiet_NaN();
    double riseDecay_ = 1, calmDecay_ = 1;
    // By spiral index, so that drawing goes in one fixed order.
    std::map<int32_t, LiquidCellData*> cells_;
    // A rise's scratch lists: the old edge cells with their sides, the new edge cells with the
    // sides they receive.
    std::vector<std::pair<LiquidCellData*, const Side*>> oldEdges_;
    std::vector<std::pair<LiquidCellData*, const Side*>> newEdges_;
    const kestrel::RenderProgram* program_ = nullptr;
    std::array<int32_t, 3> textures_{};
};

}  // namespace match3
