#pragma once
// The highlight an interaction mode shows on a selected cell: an effect of the field
// resources' "highlightedCell" template on the overlay layer, placed on the cell's object.
// It follows the effect's life, so that an effect the field removed on its own (a reset, the
// field's end) is never stopped through a stale pointer.

#include <string>

#include "match3/game/field/object/IFieldObjectListener.h"

namespace match3 {

class EffectObject;
class EngineCell;
class GameField;

class CellHighlight final : private IFieldObjectListener {
public:
    CellHighlight() = default;
    ~CellHighlight() override;
    CellHighlight(const CellHighlight&) = delete;
    CellHighlight& operator=(const CellHighlight&) = delete;

    // Stops the current highlight and shows a new one on the cell.
    void show(GameField& field, const EngineCell& cell);
    // Stops the current highlight at once; nothing without one.
    void stop();
    EffectObject* effect() const { return effect_; }

private:
    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    EffectObject* effect_ = nullptr;
};

}  // namespace match3
