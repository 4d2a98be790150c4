#pragma once
// What a board shows once it is settled (its field ready for a move): every chip the engine
// holds in a shown cell has a view, standing at its cell's place, no other chip view is drawn,
// and none outside the board's frame (the extent of the engine's cells). The places of
// chips still in motion (landing, bouncing) and of the chips of a move hint that is showing
// are left alone: they move by design, and must be back at their cells once at rest. Each fault is
// a line naming the cell or the place.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/hint/MoveHinter.h"
#include "match3/game/field/view/ObjectView.h"

namespace match3::testsupport {

inline bool SettledBoard(const GameField& field) {
    return field.engine != nullptr && field.state() == GameField::StateReadyForMove;
}

inline std::vector<std::string> SettledBoardFaults(GameField& field) {
    std::vector<std::string> faults;
    if (!SettledBoard(field))
        return faults;
    const auto note = [&faults](const char* format, auto... values) {
        char line[160];
        std::snprintf(line, sizeof line, format, values...);
        faults.emplace_back(line);
    };
    const double size = field.constants.CellSize;
    std::vector<EngineCell*> cells;
    field.engine->field().getActiveCells(cells);
    if (cells.empty())
        return faults;
    const MoveHinter& hint = field.hinter.moveHint;
    std::vector<const FieldObject*> hinted;
    if (hint.shown()) {
        std::vector<EngineCell*> moving = hint.shakeCells();
        if (hint.moveCell())
            moving.push_back(hint.moveCell());
        for (const EngineCell* cell : moving)
            if (const Chip* chip = cell->currentChip)
                hinted.push_back(field.cells().getObjectMapping(*chip));
    }
    double left = cells.front()->column, right = left;
    double top = cells.front()->row, bottom = top;
    std::vector<const ObjectView*> held;
    for (const EngineCell* cell : cells) {
        left = std::min<double>(left, cell->column);
        right = std::max<double>(right, cell->column);
        top = std::min<double>(top, cell->row);
        bottom = std::max<double>(bottom, cell->row);
        const Chip* chip = cell->currentChip;
        if (!chip || !field.cells().getCellMapping(*cell))
            continue;
        ChipObject* object = field.cells().getObjectMapping(*chip);
        if (!object) {
            note("cell %d,%d: its chip has no view", cell->row, cell->column);
            continue;
        }
        const ObjectView* view = object->primaryView();
        if (!view) {
            note("cell %d,%d: its chip's object has no view", cell->row, cell->column);
            continue;
        }
        held.push_back(view);
        // A chip still landing or bouncing settles by itself.
        if (std::find(hinted.begin(), hinted.end(), object) != hinted.end() ||
            !object->movement.isStationary())
            continue;
        const double x = object->x(), y = object->y();
        if (std::abs(x - cell->column * size) > 0.5 || std::abs(y - cell->row * size) > 0.5)
            note("cell %d,%d: its chip stands at %.1f,%.1f", cell->row, cell->column, x, y);
    }
    // Every visible chip view is one of a held chip, and all are inside the frame.
    left = (left - 0.5) * size;
    right = (right + 0.5) * size;
    top = (top - 0.5) * size;
    bottom = (bottom + 0.5) * size;
    for (const ObjectView* view : field.viewContainer.drawList()) {
        if (!dynamic_cast<const ChipView*>(view) || !view->visible() || !(view->alpha() > 0))
            continue;
        const double x = view->matrix().tx, y = view->matrix().ty;
        if (x < left || x > right || y < top || y > bottom)
            note("a chip view is drawn outside the board at %.1f,%.1f", x, y);
        else if (std::find(held.begin(), held.end(), view) == held.end())
            note("a chip view of no held chip is drawn at %.1f,%.1f", x, y);
    }
    return faults;
}

}  // namespace match3::testsupport
