/*
 * Makes and takes back the field objects that stand for one engine cell. Loading adds an anchor,
 * an arrow for a fall-away cell and the valves still missing, then stores them under the position.
 * The two ways back differ in timing: unload drops the engine's reference and allows removal,
 * while discard removes from the field at once. Both maps have to change together, since a valve
 * is looked up by its edge but goes with the cell that made it.
 */
#include "match3/game/field/cell/CellMappings.h"

#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/GeneratorObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/CellType.h"
#include "match3/level/Side.h"

namespace match3 {

void CellMappings::load(EngineCell& cell) {
    if (!field_.engine)
        throw kestrel::KestrelError("no_engine", "a cell loaded on a field without an engine");
    // A cell without a type counts as Normal. Types are compared by address, so each is expected
    // to be one shared instance.
    const CellType& type = cell.type ? *cell.type : CellType::Normal;
    const bool fallAway = &type == &CellType::FallAway;
    const FieldResourceCatalogue::Template& arrow = field_.resources.fallAwayArrow;
    // Refused before anything is made, so that a cell is loaded whole or not at all.
    if (fallAway && !arrow)
        throw kestrel::KestrelError("no_resource", "the field's resources have no fall-away arrow");
    unload(cell.row, cell.column);
    Loaded loaded;
    loaded.anchor = CellObject::Make(cell.row, cell.column, type);
    field_.addObject(*loaded.anchor);
    if (fallAway) {
        SpriteFieldObject* sprite =
            SpriteFieldObject::Make(arrow->createInstance().get(), SortLayer::FallAwayArrows);
        field_.addObject(*sprite);
        sprite->placeAtCellPosition(cell.row, cell.column);
        loaded.anchor->arrowSprite = sprite;
    }
    for (CellEdge* edge = cell.ingoingFirst; edge; edge = edge->nextIngoing) {
        if (edge->derived || !edge->outSide || !edge->outSide->straight)
            continue;
        auto* node = dynamic_cast<GeneratorNode*>(edge->generator());
        // An edge that already has a valve is skipped and not listed for this cell, so unloading
        // this cell leaves that valve alone.
        if (!node || !node->valve || valves_.contains(edge))
            continue;
        GeneratorObject* valve = GeneratorObject::Make(field_.engine->colors(), *edge);
        field_.addObject(*valve);
        valves_[edge] = valve;
        loaded.valves.push_back(valve);
    }
    cells_[{cell.row, cell.column}] = std::move(loaded);
}

void CellMappings::unload(int32_t row, int32_t column) {
    auto found = cells_.find({row, column});
    if (found == cells_.end())
        return;
    // Taken out of the map first, so anchorAt finds nothing here while the objects are being
    // released.
    Loaded loaded = std::move(found->second);
    cells_.erase(found);
    if (SpriteFieldObject* arrow = loaded.anchor->arrowSprite) {
        release(*arrow);
        loaded.anchor->arrowSprite = nullptr;
    }
    release(*loaded.anchor);
    for (GeneratorObject* valve : loaded.valves) {
        // The edge is read from the valve itself, so this comes before the release.
        valves_.erase(valve->edge());
        release(*valve);
    }
}

void CellMappings::discard(int32_t row, int32_t column) {
    auto found = cells_.find({row, column});
    if (found == cells_.end())
        return;
    Loaded loaded = std::move(found->second);
    cells_.erase(found);
    const auto remove = [this](FieldObject& object) {
        object.onEngineDropsRef();
        field_.removeObject(object);
    };
    // Goes back through load's steps: valves, then arrow, then anchor.
    for (GeneratorObject* valve : loaded.valves) {
        valves_.erase(valve->edge());
        remove(*valve);
    }
    if (SpriteFieldObject* arrow = loaded.anchor->arrowSprite) {
        // Cleared before the sprite goes, so the anchor does not point at a removed object.
        loaded.anchor->arrowSprite = nullptr;
        remove(*arrow);
    }
    remove(*loaded.anchor);
}

CellObject* CellMappings::anchorAt(int32_t row, int32_t column) const {
    auto found = cells_.find({row, column});
    return found == cells_.end() ? nullptr : found->second.anchor;
}

GeneratorObject* CellMappings::valveOn(const CellEdge& edge) const {
    auto found = valves_.find(&edge);
    return found == valves_.end() ? nullptr : found->second;
}

void CellMappings::release(FieldObject& object) {
    object.onEngineDropsRef();
    object.allowRemove();
}

}  // namespace match3
