/*
 * Applies structural edits to the level held by the field, or to its current wave where plates and
 * fossils are concerned. An edit typically refuses a missing level or an out-of-range position,
 * looks up the existing record, stops silently when nothing would change, then alters the record
 * and calls the reports. Portals, generators and fossils are disposable objects, so each is taken
 * out of its set before it is disposed. Between calls the class keeps the selected zone, the
 * selected padlock and the active liquid levels; the field supplies the level, the wave and the
 * tag afresh each time.
 */
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasEditRange.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellTagging.h"
#include "match3/level/Color.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Portal.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateTemplate.h"

namespace match3 {

namespace {

// The portals of a set for which the test holds, in the set's order.
class PortalCollector : public IPortalVisitor {
public:
    // Holds the caller's vector by reference, so the vector must outlive the collector. Gathering
    // pointers first lets a caller remove portals once the iteration is over instead of changing
    // the set while it is being walked.
    PortalCollector(std::vector<Portal*>& out, std::function<bool(const Portal&)> test)
        : out_(out), test_(std::move(test)) {}
    void visitPortal(Portal& portal) override {
        if (test_(portal))
            out_.push_back(&portal);
    }

private:
    std::vector<Portal*>& out_;
    std::function<bool(const Portal&)> test_;
};

// Cells compare by value but sides by address, so the side must be the very Side object the portal
// points to, not an equal copy.
bool IsSourceAt(const Portal& portal, int32_t row, int32_t column, const Side& side) {
    return portal.sourceRow == row && portal.sourceColumn == column && portal.sourceSide == &side;
}

bool IsTargetAt(const Portal& portal, int32_t row, int32_t column, const Side& side) {
    return portal.targetRow == row && portal.targetColumn == column && portal.targetSide == &side;
}

// Gravity leaving a cell through the side: 2 out through bottom or right, 1 through top or
// left.
int32_t OutgoingGravity(const Side& side) {
    // The value is a direction on the border, not relative to the cell: leaving (3, 4) through
    // Bottom and entering (4, 4) through its Top are both GRAVITY_DOWN.
    return &side == &Side::Bottom || &side == &Side::Right ? CellBorder::GRAVITY_DOWN
                                                           : CellBorder::GRAVITY_UP;
}

}  // namespace

CanvasStructurePrimitives::CanvasStructurePrimitives(CanvasField& field,
                                                     ICanvasFieldReports& reports)
    : field_(field), reports_(reports) {}

bool CanvasStructurePrimitives::hasGravity(int32_t row, int32_t column, const Side& side) const {
    return field_.level && field_.level->field.borders.hasGravity(row, column, side, false);
}

void CanvasStructurePrimitives::addGravity(int32_t row, int32_t column, const Side* side) {
    if (!side || !field_.level || !CanvasEditRange::ContainsSide(row, column, *side))
        return;
    BorderSet& borders = field_.level->field.borders;
    CellBorder* border = borders.findBorder(row, column, *side);
    bool changed = false;
    // The lookup comes before getBorder because getBorder makes a missing record, which would hide
    // that it is new. A new record is reported even when its starting gravity already equals the
    // wanted one.
    if (!border) {
        border = &borders.getBorder(row, column, *side);
        changed = true;
    }
    const int32_t wanted = OutgoingGravity(*side);
    if (border->gravity != wanted) {
        border->gravity = wanted;
        changed = true;
    }
    if (changed)
        reports_.onBorderModified(row, column, *side, border, nullptr);
}

void CanvasStructurePrimitives::removeGravity(int32_t row, int32_t column, const Side& side) {
    // hasGravity is false without a level, so this test also covers the use of field_.level below.
    if (!CanvasEditRange::ContainsSide(row, column, side) || !hasGravity(row, column, side))
        return;
    // A bottom side with automatic gravity may have no record yet. getBorder then makes one to
    // hold GRAVITY_NONE, since without a record the automatic gravity would stay.
    CellBorder& border = field_.level->field.borders.getBorder(row, column, side);
    border.gravity = CellBorder::GRAVITY_NONE;
    reports_.onBorderModified(row, column, side, &border, nullptr);
}

void CanvasStructurePrimitives::rotateGravity(int32_t row, int32_t column, const Side* side) {
    if (!field_.level || !CanvasEditRange::Contains(row, column))
        return;
    BorderSet& borders = field_.level->field.borders;
    for (const Side* s : {&Side::Top, &Side::Bottom, &Side::Left, &Side::Right}) {
        // Skips this side alone. With row at the upper limit the cell below is out of range, so
        // Bottom is passed over while Top is still handled.
        if (!CanvasEditRange::ContainsSide(row, column, *s))
            continue;
        CellBorder* border = borders.findBorder(row, column, *s);
        bool changed = false;
        if (!border) {
            // Only a bottom side has automatic gravity to override, so a missing record on another
            // side means there is nothing to clear.
            if (s != &Side::Bottom)
                continue;
            border = &borders.getBorder(row, column, *s);
            changed = true;
        }
        // Gravity entering the cell stays. On Top the outgoing value is GRAVITY_UP, so a top
        // border with GRAVITY_DOWN, flowing in from above, does not match and keeps its value.
        if (border->gravity == OutgoingGravity(*s)) {
            border->gravity = CellBorder::GRAVITY_NONE;
            changed = true;
        }
        if (changed)
            reports_.onBorderModified(row, column, *s, border, nullptr);
    }
    // This must follow the loop, which would otherwise clear the gravity just added. A null side
    // makes addGravity return at once.
    addGravity(row, column, side);
}

void CanvasStructurePrimitives::putDiagonalGravity(int32_t row, int32_t column, const Side& side,
                                                   int32_t gravity) {
    if (!field_.level || side.straight || !CanvasEditRange::ContainsSide(row, column, side))
        return;
    CornerSet& corners = field_.level->field.corners;
    CellCorner* corner = corners.findCorner(row, column, side);
    // GRAVITY_AUTO is expressed by having no record, so it is never stored here. The branches that
    // change nothing return early, and the report after them runs only for a real change.
    if (gravity == CellCorner::GRAVITY_AUTO) {
        if (!corner)
            return;
        corners.removeCorner(row, column, side);
    } else if (!corner) {
        corners.getCorner(row, column, side).gravity = gravity;
    } else if (corner->gravity != gravity) {
        corner->gravity = gravity;
    } else {
        return;
    }
    reports_.onCornerModified(row, column, side);
}

void CanvasStructurePrimitives::modifyPlateType(int32_t row, int32_t column, const Side& side,
                                                const PlateType* plate) {
    if (!field_.level || !side.straight || !CanvasEditRange::ContainsSide(row, column, side))
        return;
    // Null when no wave is selected. The same pointer goes to the report, which tells the receiver
    // whether the level's border or a wave's was changed.
    Wave* wave = field_.currentWave;
    BorderSet& borders = wave ? wave->borders : field_.level->field.borders;
    // Removing a plate makes no record: a new one would only carry the default gravity.
    CellBorder* border =
        plate ? &borders.getBorder(row, column, side) : borders.findBorder(row, column, side);
    if (!border)
        return;
    if (!plate) {
        if (!border->plate())
            return;
        border->removePlate();
    } else if (!border->plate() || border->plate()->type != plate) {
        border->setPlate(PlateTemplate::Make(*plate));
    } else {
        return;
    }
    reports_.onBorderModified(row, column, side, border, wave);
}

void CanvasStructurePrimitives::makePortal(const char* type, int32_t startRow, int32_t startColumn,
                                           const Side& startSide, int32_t endRow, int32_t endColumn,
                                           const Side& endSide) {
    if (!field_.level || !CanvasEditRange::Contains(startRow, startColumn) ||
        !CanvasEditRange::Contains(endRow, endColumn))
        return;
    PortalSet& portals = field_.level->field.portals;
    // Both ends must match in the given direction. A portal from A to B blocks a second one from A
    // to B, whatever its type, but not one from B to A.
    std::vector<Portal*> links;
    PortalCollector collector(links, [&](const Portal& p) {
        return IsSourceAt(p, startRow, startColumn, startSide) &&
               IsTargetAt(p, endRow, endColumn, endSide);
    });
    portals.iterate(collector);
    if (!links.empty())
        return;
    Portal* portal =
        Portal::Make(type, startRow, startColumn, endRow, endColumn, startSide, endSide);
    portals.add(portal);
    field_.showPortal(*portal);
    reports_.onPortalModified(*portal);
}

void CanvasStructurePrimitives::removePortalsAt(int32_t row, int32_t column, const Side& side) {
    if (!field_.level)
        return;
    // Both lists are complete before the first removal, because removePortal changes the set. A
    // portal in both lists would reach removePortal a second time after it had been disposed.
    std::vector<Portal*> sources;
    std::vector<Portal*> targets;
    PortalCollector sourceCollector(
        sources, [&](const Portal& p) { return IsSourceAt(p, row, column, side); });
    // A portal from the side back to itself is listed once.
    PortalCollector targetCollector(targets, [&](const Portal& p) {
        return IsTargetAt(p, row, column, side) && !IsSourceAt(p, row, column, side);
    });
    field_.level->field.portals.iterate(sourceCollector);
    field_.level->field.portals.iterate(targetCollector);
    for (Portal* portal : sources)
        removePortal(*portal);
    for (Portal* portal : targets)
        removePortal(*portal);
}

void CanvasStructurePrimitives::removePortal(Portal& portal) {
    if (!field_.level)
        return;
    std::vector<Portal*> held;
    // Membership is tested by address, without reading the portal's fields, so a portal that
    // belongs to another set or was never added is left alone.
    PortalCollector collector(held, [&](const Portal& p) { return &p == &portal; });
    PortalSet& portals = field_.level->field.portals;
    portals.iterate(collector);
    if (held.empty())
        return;
    // Disposal comes last because hiding the view and the report both still receive the portal. By
    // the time of the report the level no longer holds it.
    portals.remove(&portal);
    field_.hidePortal(portal);
    reports_.onPortalModified(portal);
    portal.dispose();
}

Generator* CanvasStructurePrimitives::findLevelGenerator(int32_t row, int32_t column,
                                                         const Side& side) const {
    if (!field_.level)
        return nullptr;
    const GeneratorSet& generators = field_.level->field.generators;
    // A linear search that returns the first match in the set's order. The side is compared by
    // address, as for portals.
    for (size_t i = 0; i < generators.count(); ++i) {
        Generator* generator = generators.at(i);
        if (generator->row() == row && generator->column() == column && &generator->side() == &side)
            return generator;
    }
    return nullptr;
}

bool CanvasStructurePrimitives::addOrEditGenerator(int32_t row, int32_t column, const Side& side) {
    if (!field_.level || !side.straight || !CanvasEditRange::Contains(row, column))
        return false;
    // False covers two outcomes: the position was refused, or a generator was already there and
    // the reports were asked to edit it. Only true means that a new one was made.
    if (Generator* existing = findLevelGenerator(row, column, side)) {
        reports_.editGenerator(*existing);
        return false;
    }
    addGenerator(Generator::Make(row, column, side));
    return true;
}

void CanvasStructurePrimitives::addGenerator(Generator* generator) {
    if (!generator)
        return;
    // Ownership has already passed to this method, so a generator that cannot be added is disposed
    // here; the caller must not use it after the call.
    if (!field_.level || !CanvasEditRange::Contains(generator->row(), generator->column())) {
        generator->dispose();
        return;
    }
    field_.level->field.generators.add(generator);
    field_.reloadGenerator(*generator);
    reports_.onGeneratorAdded(*generator);
}

void CanvasStructurePrimitives::removeGenerator(Generator& generator) {
    if (!field_.level)
        return;
    GeneratorSet& generators = field_.level->field.generators;
    // Looks for this exact object, not for one at the same side, so a generator outside the set is
    // neither hidden nor disposed.
    bool held = false;
    for (size_t i = 0; i < generators.count() && !held; ++i)
        held = generators.at(i) == &generator;
    if (!held)
        return;
    // Same order as for portals: out of the set, out of the view, reported, and disposed only when
    // nobody here needs it any more.
    generators.remove(&generator);
    field_.hideGenerator(generator);
    reports_.onGeneratorRemoved(generator);
    generator.dispose();
}

void CanvasStructurePrimitives::removeGeneratorAt(int32_t row, int32_t column, const Side& side) {
    if (Generator* generator = findLevelGenerator(row, column, side))
        removeGenerator(*generator);
}

void CanvasStructurePrimitives::removeGeneratorsAt(int32_t row, int32_t column) {
    for (const Side* side : Side::PrimaryCW)
        removeGeneratorAt(row, column, *side);
}

void CanvasStructurePrimitives::onGeneratorEdited(int32_t, int32_t, const Side&) {
    // The position is not passed on: the report says only that generators changed, and neither the
    // set nor the view is touched here.
    reports_.onGeneratorsModified();
}

LiquidCell* CanvasStructurePrimitives::putLiquid(int32_t row, int32_t column) {
    if (!field_.level || !CanvasEditRange::Contains(row, column))
        return nullptr;
    LiquidCellSet& liquid = field_.level->field.liquid;
    // An existing cell is returned without a report, as nothing changed. A caller that then alters
    // it must call onLiquidModified itself.
    if (LiquidCell* existing = liquid.findCell(row, column))
        return existing;
    LiquidCell& made = liquid.getCell(row, column);
    reports_.onLiquidModified(row, column, &made);
    return &made;
}

LiquidCell* CanvasStructurePrimitives::findLiquid(int32_t row, int32_t column) const {
    return field_.level ? field_.level->field.liquid.findCell(row, column) : nullptr;
}

void CanvasStructurePrimitives::removeLiquid(int32_t row, int32_t column) {
    if (!findLiquid(row, column))
        return;
    field_.level->field.liquid.removeCell(row, column);
    reports_.onLiquidModified(row, column, nullptr);
}

void CanvasStructurePrimitives::onLiquidModified(int32_t row, int32_t column) {
    // Passes on whatever is there now, so the report gets null when the position has no liquid
    // cell.
    if (field_.level && CanvasEditRange::Contains(row, column))
        reports_.onLiquidModified(row, column, findLiquid(row, column));
}

void CanvasStructurePrimitives::setActiveLiquidLevel(int32_t type, int32_t level) {
    activeLiquidLevels_[type] = level;
}

int32_t CanvasStructurePrimitives::getActiveLiquidLevel(int32_t type) const {
    // Uses find rather than the index operator, which would insert an entry and cannot be used in
    // a const method.
    auto it = activeLiquidLevels_.find(type);
    return it == activeLiquidLevels_.end() ? 0 : it->second;
}

Cell* CanvasStructurePrimitives::weightCell(int32_t row, int32_t column) const {
    if (field_.currentWave || !CanvasEditRange::Contains(row, column))
        return nullptr;
    return field_.getLevelCellAtIfExist(row, column);
}

void CanvasStructurePrimitives::editCellColorWeight(int32_t row, int32_t column) {
    Cell* cell = weightCell(row, column);
    if (!cell)
        return;
    // Default weights are stored and reported before the edit request, so the editor always
    // receives a record. If the level has only the colours with indexes 0 and 2, those two entries
    // become 100 and the other colours' entries 0.
    if (!cell->colorWeight()) {
        CellColorWeight* weights = CellColorWeight::Make();
        for (const Color* color : Color::ALL)
            weights->weights[static_cast<size_t>(color->get_index())] =
                field_.level->info.colors().has(*color) ? 100 : 0;
        cell->setColorWeight(weights);
        reports_.onCellModified(row, column, cell, nullptr);
    }
    reports_.editCellWeight(cell->colorWeight(), row, column, *cell, nullptr);
}

void CanvasStructurePrimitives::putCellColorWeight(int32_t row, int32_t column,
                                                   CellColorWeight* colorWeight) {
    Cell* cell = weightCell(row, column);
    // Compares the records by address: a different record with equal numbers is still set and
    // reported. Null on a cell without weights counts as no change.
    if (!cell || cell->colorWeight() == colorWeight)
        return;
    cell->setColorWeight(colorWeight);
    reports_.onCellModified(row, column, cell, nullptr);
}

void CanvasStructurePrimitives::clearCellColorWeight(int32_t row, int32_t column) {
    Cell* cell = weightCell(row, column);
    if (!cell || !cell->colorWeight())
        return;
    cell->setColorWeight(nullptr);
    reports_.onCellModified(row, column, cell, nullptr);
}

void CanvasStructurePrimitives::removeZone(Zone& zone) {
    // Only the pointer is dropped; the zone itself is neither changed nor disposed. Call this
    // before a zone goes away, or updateZone would write through a stale pointer.
    if (selectedZone_ == &zone)
        selectedZone_ = nullptr;
}

void CanvasStructurePrimitives::updateZone(int32_t startRow, int32_t startColumn, int32_t endRow,
                                           int32_t endColumn) {
    Zone* zone = selectedZone_;
    if (!zone || !CanvasEditRange::Contains(startRow, startColumn) ||
        !CanvasEditRange::Contains(endRow, endColumn))
        return;
    // Sorting each axis on its own accepts a drag in any direction: corners (5, 2) and (3, 7) give
    // rows 3 to 5 and columns 2 to 7.
    zone->minRow = std::min(startRow, endRow);
    zone->maxRow = std::max(startRow, endRow);
    zone->minColumn = std::min(startColumn, endColumn);
    zone->maxColumn = std::max(startColumn, endColumn);
    // The label's size and place follow the new rectangle.
    field_.reloadZone(*zone);
    reports_.onZoneModified(*zone);
}

void CanvasStructurePrimitives::scrollToZone(const Zone& zone) {
    // The maximum is inclusive, so the extra 0.5 moves from the middle index to the middle of the
    // covered cells. Columns 2 to 4 give 3 + 0.5 = 3.5, which is then scaled to 175. The cast
    // makes the sum a double before the addition, so large coordinates cannot overflow.
    const double column = (static_cast<double>(zone.minColumn) + zone.maxColumn) * 0.5 + 0.5;
    const double row = (static_cast<double>(zone.minRow) + zone.maxRow) * 0.5 + 0.5;
    field_.setScrollCenterXY(column * 50, row * 50);
}

void CanvasStructurePrimitives::selectPadlock(Padlock* padlock) {
    // Selecting the same padlock again sends no report. Null is a valid argument: it clears the
    // selection and is reported like any other change.
    if (padlock == selectedPadlock_)
        return;
    selectedPadlock_ = padlock;
    reports_.onActivePadlockChanged(padlock);
}

void CanvasStructurePrimitives::removePadlock(Padlock& padlock) {
    if (selectedPadlock_ == &padlock)
        selectedPadlock_ = nullptr;
}

void CanvasStructurePrimitives::setCellInPadlock(int32_t row, int32_t column, bool value) {
    Padlock* padlock = selectedPadlock_;
    // When contains already equals the wanted value there is nothing to do, so dragging over the
    // same cell repeatedly reports it once.
    if (!padlock || !CanvasEditRange::Contains(row, column) ||
        padlock->contains(row, column) == value)
        return;
    if (value)
        padlock->add(row, column);
    else
        padlock->remove(row, column);
    reports_.onPadlockCellsEdited(*padlock, row, column);
}

CellTagging* CanvasStructurePrimitives::getCurrentTagAt(int32_t row, int32_t column) const {
    CellTag* tag = field_.getSelectedTag();
    Cell* cell = field_.getLevelCellAtIfExist(row, column);
    // Null has several causes: no selected tag, no cell at the position, or a cell without a mark
    // for the tag.
    return tag && cell ? cell->getTag(*tag) : nullptr;
}

void CanvasStructurePrimitives::insertCurrentTagAt(int32_t row, int32_t column, bool bit) {
    CellTag* tag = field_.getSelectedTag();
    Cell* cell = field_.getLevelCellAtIfExist(row, column);
    if (!tag || !cell || !CanvasEditRange::Contains(row, column))
        return;
    const CellTagging* tagging = cell->getTag(*tag);
    // A mark has three states: absent, true and false. Absent is not false, so inserting false on
    // an unmarked cell still goes on to unsetTag and is reported.
    if (tagging && tagging->bit == bit)
        return;
    if (bit)
        cell->setTag(*tag);
    else
        cell->unsetTag(*tag);
    reports_.onCellModified(row, column, cell, nullptr);
}

void CanvasStructurePrimitives::clearCurrentTagAt(int32_t row, int32_t column) {
    CellTag* tag = field_.getSelectedTag();
    Cell* cell = field_.getLevelCellAtIfExist(row, column);
    if (!tag || !cell || !cell->getTag(*tag))
        return;
    // Drops the mark altogether, unlike inserting false, so getCurrentTagAt can tell the two
    // apart.
    cell->clearTag(*tag);
    reports_.onCellModified(row, column, cell, nullptr);
}

FossilSet& CanvasStructurePrimitives::workingFossils() const {
    // Without a selected wave this reads field_.level unchecked, so callers must have tested the
    // level first.
    return field_.currentWave ? field_.currentWave->fossils : field_.level->field.fossils;
}

void CanvasStructurePrimitives::removeFossil(FossilSet& fossils, FossilTemplate& fossil) {
    // The fossil leaves the set before it is disposed, and the reference is dead after this call.
    // Redrawing is left to the caller, which can then do it once after several removals.
    fossils.remove(&fossil);
    fossil.dispose();
    reports_.onFossilModified();
}

void CanvasStructurePrimitives::modifyFossil(int32_t row, int32_t column, const FossilType* fossil,
                                             const FossilRotation& rotation) {
    if (!field_.level || !CanvasEditRange::Contains(row, column))
        return;
    FossilSet& fossils = workingFossils();
    FossilTemplate* found = fossils.find(row, column);
    if (!fossil) {
        if (found) {
            removeFossil(fossils, *found);
            field_.reloadFossils();
            reports_.onFossilModified();
        }
        return;
    }
    // Starts from the requested rotation; the branch below replaces it when the click lands on a
    // matching fossil.
    const FossilRotation* placed = &rotation;
    if (found && found->type == fossil &&
        (found->rotation == &rotation || found->rotation == &FossilRotation::Invert(&rotation))) {
        // Turns from the rotation the fossil has now, not the requested one, so repeated clicks
        // alternate between the two. The position becomes the fossil's top-left cell, so clicking
        // any of its cells turns it in place.
        placed = &FossilRotation::Invert(found->rotation);
        row = found->minRow();
        column = found->minColumn();
    }
    FossilTemplate* made = FossilTemplate::Make(*fossil, row, column, *placed);
    // Make takes an anchor cell, which need not be the top-left one once rotated. The shift brings
    // the top-left to the requested position: asked for row 4 with minRow at 3, cellRow grows by
    // 1.
    made->cellRow += row - made->minRow();
    made->cellColumn += column - made->minColumn();
    // Checked before anything is removed, so a refused placement leaves the fossils underneath as
    // they were. The two extreme corners are enough because the range is itself a rectangle.
    if (!CanvasEditRange::Contains(made->minRow(), made->minColumn()) ||
        !CanvasEditRange::Contains(made->maxRow(), made->maxColumn())) {
        made->dispose();
        return;
    }
    // A cell is searched again until it is empty, since fossils may overlap. The new fossil is not
    // yet in the set, so it cannot find and remove itself; a fossil being turned is removed here
    // as well.
    for (int32_t r = made->minRow(); r <= made->maxRow(); ++r)
        for (int32_t c = made->minColumn(); c <= made->maxColumn(); ++c)
            while (FossilTemplate* under = fossils.find(r, c))
                removeFossil(fossils, *under);
    fossils.add(made);
    field_.reloadFossils();
    reports_.onFossilModified();
}

}  // namespace match3
