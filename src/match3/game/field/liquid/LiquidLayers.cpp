// The presenter's liquid layers: their draw order and the engine's liquid rises.
#include "match3/game/field/liquid/LiquidLayers.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

LiquidLayers::LiquidLayers(GameField& field)
    : back(&field, 1, SortLayer::LiquidLayerBack),
      front(&field, 0.5, SortLayer::LiquidLayerFront),
      bubbles(&field, SortLayer::LiquidBubbles),
      f_(field) {}

void LiquidLayers::addViews() {
    for (ObjectView* view : {static_cast<ObjectView*>(&back), static_cast<ObjectView*>(&front),
                             static_cast<ObjectView*>(&bubbles)}) {
        // Tokens are taken in the order back, front, bubbles, and each view has its token before
        // the container receives it.
        view->setToken(&f_.ordering.take());
        f_.viewContainer.addView(*view);
    }
}

void LiquidLayers::removeViews() {
    for (ObjectView* view : {static_cast<ObjectView*>(&back), static_cast<ObjectView*>(&front),
                             static_cast<ObjectView*>(&bubbles)}) {
        f_.viewContainer.removeView(*view);
        // The view lets go of its token before the token is released, so it never points at a
        // released one. A view without a token is only removed.
        if (OrderToken* token = view->token()) {
            view->setToken(nullptr);
            token->release();
        }
    }
}

// The bubbles are not told: they compare against the liquid manager's current level on every step.
void LiquidLayers::liquidIncreased(int32_t liquidID, int32_t curLevel, int32_t nextLevel) {
    back.onLiquidIncreases(liquidID, curLevel, nextLevel);
    front.onLiquidIncreases(liquidID, curLevel, nextLevel);
}

std::vector<LiquidTarget> LiquidLayers::targets() {
    return back.getTargets();
}

// The bubble renderer forgets its engine field here, so initializeFromEngine has to follow before
// new bubbles can spawn.
void LiquidLayers::reset() {
    back.reset();
    front.reset();
    bubbles.reset();
}

void LiquidLayers::initializeFromEngine() {
    back.initializeFromEngine();
    front.initializeFromEngine();
    bubbles.initializeFromEngine();
}

void LiquidLayers::update(double step) {
    back.update(step);
    front.update(step);
    bubbles.update(step);
}

// Only the two layers follow single cells; the bubbles work from the camera's loaded frame on each
// update.
void LiquidLayers::cellLoaded(int32_t row, int32_t column) {
    back.onCellLoaded(row, column);
    front.onCellLoaded(row, column);
}

void LiquidLayers::cellUnloaded(int32_t row, int32_t column) {
    back.onCellUnloaded(row, column);
    front.onCellUnloaded(row, column);
}

}  // namespace match3
