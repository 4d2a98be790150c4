/*
 * Holds at most one effect at a time: show() first stops the last one, and effect_ is set only
 * while this object listens to that effect.
 */
#include "match3/game/field/interaction/CellHighlight.h"

#include <utility>

#include "match3/engine/field/EngineCell.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

CellHighlight::~CellHighlight() {
    if (effect_)
        effect_->unlisten(*this);
}

void CellHighlight::show(GameField& field, const EngineCell& cell) {
    stop();
    EffectObject* effect = field.createEffect(field.resources.highlightedCell, SortLayer::Overlay);
    if (CellObject* object = field.cells().getCellMapping(cell))
        effect->placeAt(object->x(), object->y());
    else
        effect->placeAtCellPosition(cell.row, cell.column);
    effect->listen(*this);
    effect_ = effect;
}

void CellHighlight::stop() {
    // effect_ is emptied before anything is called on the effect, so a nested stop() finds nothing
    // to do.
    EffectObject* effect = std::exchange(effect_, nullptr);
    if (!effect)
        return;
    // Unlistening first keeps the immediate stop from being reported back to onDisposed.
    effect->unlisten(*this);
    effect->stopImmediate();
}

void CellHighlight::onDisposed(FieldObject& object) {
    if (&object == effect_)
        effect_ = nullptr;
}

}  // namespace match3
