// The presenter's liquid layers: their draw order and the engine's liquid rises.
#include "match3/game/field/GameField.h"
#include "match3/game/field/view/OrderToken.h"

namespace match3 {

namespace {

// Puts the liquid's back, front and bubble layers into the view container, taking their order
// tokens in that sequence, and releases the tokens on removal. The engine's liquid rises are
// passed on to the layers from here too.
template <class F>
void ForEachLiquidView(GameField& field, F&& f) {
    f(static_cast<ObjectView&>(field.liquidBack));
    f(static_cast<ObjectView&>(field.liquidFront));
    f(static_cast<ObjectView&>(field.liquidBubbles));
}

}  // namespace

void GameField::addLiquidViews() {
    ForEachLiquidView(*this, [this](ObjectView& view) {
        view.setToken(&ordering.take());
        viewContainer.addView(view);
    });
}

void GameField::removeLiquidViews() {
    ForEachLiquidView(*this, [this](ObjectView& view) {
        viewContainer.removeView(view);
        // The view lets go of its token before the release, so it never points at a released one.
        if (OrderToken* token = view.token()) {
            view.setToken(nullptr);
            token->release();
        }
    });
}

// Back and front get the same levels so that they rise together; the bubbles are not told here.
void GameField::liquidIncreased(int32_t liquidID, int32_t curLevel, int32_t nextLevel) {
    liquidBack.onLiquidIncreases(liquidID, curLevel, nextLevel);
    liquidFront.onLiquidIncreases(liquidID, curLevel, nextLevel);
}

// The back layer alone answers for the liquid.
std::vector<LiquidTarget> GameField::liquidTargets() {
    return liquidBack.getTargets();
}

}  // namespace match3
