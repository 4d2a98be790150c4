#pragma once
// Small bubbles drifting in the board's liquid: they spring up at random spots of the loaded
// water-logged cells (at most one a frame, up to 4 + N/2 + √N bubbles for N such cells), follow
// a random target velocity plus the liquid's flow, bounce off the board's rim but not off the
// side the liquid flows to, fade in over 1 s, live 5 s and fade out over 2 s, or over 0.8 s
// once out of the liquid. Randomness comes from the platform's source; bubbles are pooled and
// a frame allocates nothing once the list has grown to its cap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class CellSet;
class Field;
class FieldFrame;
class GameField;
class LiquidCell;
class LiquidCellSet;
class LiquidManager;
class Side;

class LiquidBubble {
public:
    static constexpr int32_t STATE_APPEAR = 0;
    static constexpr int32_t STATE_LIVE = 1;
    static constexpr int32_t STATE_DISAPPEAR = 2;

    // Taken from the free list: invisible and appearing, with a fresh random velocity as its
    // starting velocity.
    static LiquidBubble* Make(double x, double y);
    void dispose();

    double x = 0, y = 0;
    double vx = 0, vy = 0;
    double rvx = 0, rvy = 0;
    double rnext = 0;
    int32_t state = STATE_APPEAR;
    double lifetime = 0;
    double alpha = 0;
    bool alive = true;

    // A new random target velocity and the time until the next one.
    void drawTarget();
};

class LiquidBubbleRenderer : public ObjectView {
public:
    static constexpr double RANDOM_VEL_T_MIN = 0.1;
    static constexpr double RANDOM_VEL_T_MAX = 0.8;
    static constexpr double RANDOM_VEL_X = 40;
    static constexpr double RANDOM_VEL_Y = 40;
    static constexpr double FLOW_VEL_X = 40;
    static constexpr double FLOW_VEL_Y = 40;
    static constexpr double RANDOM_VEL_ACCEL = 120;
    static constexpr double BUBBLE_RADIUS = 10;
    static constexpr double APPEAR_TIME = 1;
    static constexpr double LIVE_TIME = 5;
    static constexpr double DECAY_INSIDE_TIME = 2;
    static constexpr double DECAY_OUTSIDE_TIME = 0.8;

    // A renderer without a field (tests) uses the default CellSize, is given its engine field
    // directly and its loaded frame with every update.
    LiquidBubbleRenderer(GameField* field, int32_t layer);
    ~LiquidBubbleRenderer() override;
    LiquidBubbleRenderer(const LiquidBubbleRenderer&) = delete;
    LiquidBubbleRenderer& operator=(const LiquidBubbleRenderer&) = delete;

    // Takes the engine field of the GameField's engine (nothing without one).
    void initializeFromEngine();
    void initializeFromEngine(Field& engineField);
    // Disposes every bubble and forgets the engine field (which may go with the reset).
    void reset();
    // Over the camera's loaded frame.
    void update(double dt) override;
    // Moves every bubble, then may spawn one in the frame.
    void update(double dt, const FieldFrame& loaded);
    // Draws every bubble in list order, then removeDead.
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // Appends a bubble made elsewhere; the renderer owns it from then on.
    void addBubble(LiquidBubble& bubble) { bubbles_.push_back(&bubble); }
    // Gives the faded bubbles back to the pool, keeping the order of the others.
    void removeDead();

    // The bubbles in spawn order (faded ones stay until the next drawing).
    const std::vector<LiquidBubble*>& bubbles() const { return bubbles_; }
    // 4 + N/2 + √N for N water-logged cells of the frame.
    static double Cap(size_t waterlogged);

private:
    double cellSize() const;
    void updateBubble(LiquidBubble& bubble, double dt) const;
    bool inLiquid(int32_t row, int32_t column) const;
    // What a bubble reads of its cell every frame: whether the engine has the cell, the
    // level's liquid cell there and, once asked, the liquid's flow direction. Kept per cell
    // in a small table (the level does not change under a game; the engine's cells are read
    // again after they change), so that a bubble's step needs no lookups.
    struct CellNote {
        int32_t row = 0;
        int32_t column = 0;
        uint64_t changes = 0;
        bool valid = false;
        bool onBoard = false;
        const LiquidCell* liquid = nullptr;
        const Side* direction = nullptr;
    };
    static constexpr size_t CellNotes = 256;
    CellNote& noteOf(int32_t row, int32_t column) const;
    const Side& flowDirection(CellNote& note) const;
    // The water-logged cells of the loaded frame, counted again only when the frame or the
    // engine's cells have changed since the last count.
    size_t waterlogged(const FieldFrame& loaded);

    GameField* field_;
    Field* engineField_ = nullptr;
    const LiquidManager* manager_ = nullptr;
    const LiquidCellSet* liquid_ = nullptr;
    const CellSet* cells_ = nullptr;
    std::vector<LiquidBubble*> bubbles_;
    bool counted_ = false;
    int32_t countedMinRow_ = 0, countedMinColumn_ = 0, countedMaxRow_ = 0, countedMaxColumn_ = 0;
    uint64_t countedChanges_ = 0;
    size_t waterlogged_ = 0;
    // Filled as bubbles reach cells; forgotten with the engine field.
    mutable std::array<CellNote, CellNotes> notes_{};
};

}  // namespace match3
