/*
 * Keeps one counted template in a static slot: a press with the copy tool fills it, and moves of
 * either tool hand it to the cells passed.
 */
#include "match3/editor/canvas/tool/ToolColorWeightCopier.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"

namespace match3 {

namespace {

CellColorWeight*& TemplateSlot() {
    static CellColorWeight* slot = nullptr;
    return slot;
}

}  // namespace

CellColorWeight* ToolColorWeightCopier::Template() {
    return TemplateSlot();
}

void ToolColorWeightCopier::SetTemplate(CellColorWeight* weights) {
    CellColorWeight*& slot = TemplateSlot();
    // Setting the same record again leaves its reference count as it was.
    if (slot == weights)
        return;
    if (weights)
        weights->addRef();
    CellColorWeight* old = slot;
    // The slot moves on before the old reference is dropped, so it never points at a record that
    // removal may have freed.
    slot = weights;
    if (old)
        old->removeRef();
}

void ToolColorWeightCopier::onTouchBegin(double x, double y) {
    if (mode_ != Copy || !canvas)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    // A press outside the cells also empties the template.
    SetTemplate(cell ? cell->colorWeight() : nullptr);
}

void ToolColorWeightCopier::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->putCellColorWeight(currentRow, currentColumn, Template());
}

}  // namespace match3
