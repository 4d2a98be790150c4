#pragma once
// The presenter's liquid layers: the opaque one below tiles and chips, the half-transparent one
// above tiles and belts, and the bubbles above both, their draw order and the engine's liquid
// rises. Each takes a draw-order token when its views join the view container and gives it back
// when they leave.

#include <cstdint>
#include <vector>

#include "match3/game/field/liquid/LiquidBubbleRenderer.h"
#include "match3/game/field/liquid/LiquidRenderer.h"

namespace match3 {

class GameField;

class LiquidLayers {
public:
    // The field's view container and draw-order tokens.
    explicit LiquidLayers(GameField& field);
    LiquidLayers(const LiquidLayers&) = delete;
    LiquidLayers& operator=(const LiquidLayers&) = delete;

    void addViews();
    void removeViews();
    // The engine's report that a liquid rises.
    void liquidIncreased(int32_t liquidID, int32_t curLevel, int32_t nextLevel);
    // Where a bubble of the liquid may fly: the points of the opaque layer (its dry edge cells,
    // else its filled ones; none without liquid).
    std::vector<LiquidTarget> targets();
    void reset();
    void initializeFromEngine();
    void update(double step);
    void cellLoaded(int32_t row, int32_t column);
    void cellUnloaded(int32_t row, int32_t column);

    LiquidRenderer back;
    LiquidRenderer front;
    LiquidBubbleRenderer bubbles;

private:
    GameField& f_;
};

}  // namespace match3
