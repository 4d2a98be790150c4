/*
 * Connects one canvas field to the editor context in both directions. Edits reported by the field
 * or its primitives mark the document dirty and redraw the touched spot where needed, while
 * reloads and named changes from the context are turned into calls on the field and primitives.
 * Wave selection survives a reload as a list index, and padlock selection is kept equal in the
 * field and the structure primitives. Construction builds the field, then the primitives, then the
 * input handling, and teardown runs the other way, because the later parts hold references to the
 * earlier ones.
 */
#include "match3/editor/canvas/CanvasWidget.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "display/atlas/DisplayCollection.h"
#include "match3/editor/context/Change.h"
#include "match3/editor/context/Context.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/generator/Generator.h"
#include "shell/ApplicationContext.h"

namespace match3 {

// The argument at index when it holds a T, else null.
template <class T>
static T* CanvasWidgetArg(const ChangeArgs& args, size_t index) {
    if (index >= args.size())
        return nullptr;
    // The match is on the exact pointer type, and a stored null pointer comes back as null too, so
    // callers need just one test.
    T* const* value = std::get_if<T*>(&args[index]);
    return value ? *value : nullptr;
}

CanvasWidget::CanvasWidget(Context& editorContext, kestrel::ApplicationContext* application)
    : context(editorContext),
      applicationContext(application),
      display(application ? application->display() : nullptr) {
    // This comes before the field is made, since the field is handed these resources. Without a
    // display they keep their null stamps and default styles.
    if (display)
        resources.initialize(*display);
    toolsDictionary_ = std::make_unique<ToolTable>(*this);
    // An aliasing entry: the context's weak pointer locks only while the widget holds it.
    listenerEntry_ = std::shared_ptr<IContextListener>(std::make_shared<char>(0),
                                                       static_cast<IContextListener*>(this));
    // The entry's control block owns only the char, so releasing the last reference never deletes
    // the widget.
    context.addListener(listenerEntry_);
    contentContainer_ = kestrel::DisplayObject::Make();
    appendChild(contentContainer_.get());
    field_ = kestrel::DisplayObject::Make<CanvasField>(*this, resources);
    contentContainer_->appendChild(field_.get());
    // The structure primitives come first because the cell primitives take a reference to them.
    // The field itself gets plain pointers to both, set once each exists.
    structurePrimitives_ = std::make_unique<CanvasStructurePrimitives>(*field_, *this);
    cellPrimitives_ = std::make_unique<CanvasCellPrimitives>(*field_, *this, *structurePrimitives_);
    field_->cellPrimitives = cellPrimitives_.get();
    interaction_ = std::make_unique<CanvasFieldInteraction>(*field_, context);
    field_->structurePrimitives = structurePrimitives_.get();
}

CanvasWidget::~CanvasWidget() {
    // Once this reference is gone the context can no longer lock its weak entry, so no new
    // notification reaches a widget that is being taken apart.
    listenerEntry_.reset();
    interaction_.reset();
    // The field holds this as a raw pointer, so it is cleared before the object dies; the same
    // goes for the structure primitives below.
    field_->cellPrimitives = nullptr;
    cellPrimitives_.reset();
    field_->structurePrimitives = nullptr;
    structurePrimitives_.reset();
    // The field's views hold the resources' stamps: the field goes before them.
    field_->removeFromParent();
    field_.reset();
    contentContainer_->removeFromParent();
    contentContainer_.reset();
}

// A null interaction_ marks the widget as disposed, and selectTool, getSelectedTool and
// onLevelReload test for it. The field and primitives stay alive until the destructor.
void CanvasWidget::dispose() {
    listenerEntry_.reset();
    if (interaction_) {
        interaction_->setTool(nullptr);
        interaction_.reset();
    }
    kestrel::Widget::dispose();
}

void CanvasWidget::selectTool(Tool* tool) {
    if (interaction_)
        interaction_->setTool(tool);
}

void CanvasWidget::selectWave(Wave* wave) {
    if (field_->level)
        field_->selectWave(wave);
}

// The zone goes to the field and to the structure primitives, as each is told separately;
// getSelectedZone reads the field's.
void CanvasWidget::selectZone(Zone* zone) {
    if (!field_->level)
        return;
    field_->selectZone(zone);
    structurePrimitives_->selectZone(zone);
}

void CanvasWidget::selectTag(CellTag* tag) {
    if (field_->level)
        field_->selectTag(tag);
}

// Tells just the field; onActivePadlockChanged is what brings the structure primitives into line.
void CanvasWidget::selectPadlock(Padlock* padlock) {
    if (field_->level)
        field_->selectPadlock(padlock);
}

bool CanvasWidget::toggleShowingLevel() {
    field_->setShowLevel(!field_->showLevel);
    return field_->showLevel;
}

void CanvasWidget::gotoZone(Zone& zone) {
    if (field_->level)
        field_->gotoZone(zone);
}

void CanvasWidget::showZones(bool shown) {
    field_->showZones(shown);
}

void CanvasWidget::showPadlocks(bool shown) {
    field_->showPadlocks(shown);
}

// Without a display the result is an empty object rather than null, so callers can attach or draw
// it unchecked.
kestrel::DisplayObjectRef CanvasWidget::createSymbol(const std::string& name) const {
    return display ? display->create(name) : kestrel::DisplayObject::Make();
}

kestrel::DisplayObjectRef CanvasWidget::createEditorSymbol(const std::string& id) const {
    return createSymbol("Editor." + id);
}

// Uses the same prefix as createEditorSymbol, so equal ids name the same symbol.
kestrel::DisplayObjectRef CanvasWidget::createChipSymbol(const std::string& id) const {
    return createSymbol("Editor." + id);
}

// The size is stored so that a reload can apply it again without a new layout pass.
void CanvasWidget::repaint(double width, double height) {
    width_ = width;
    height_ = height;
    updateScale();
}

// The container stays at scale 1 and the origin; the field alone receives the size. An infinite or
// NaN dimension becomes 0, so a NaN width with height 600 gives the field 0 by 600.
void CanvasWidget::updateScale() {
    kestrel::Transform2D& t = contentContainer_->transform();
    t.setUniformScale(1);
    t.setPosition(0, 0);
    field_->setSize(std::isfinite(width_) ? width_ : 0, std::isfinite(height_) ? height_ : 0);
}

// Starting from -1 means each early exit, or a wave absent from the list, leaves "none". The third
// wave in the list gives 2.
void CanvasWidget::rememberWavePosition() {
    selectedWavePosition_ = -1;
    if (!field_->level || !field_->currentWave)
        return;
    const std::vector<Wave*>& waves = field_->level->getWaves();
    const auto it = std::find(waves.begin(), waves.end(), field_->currentWave);
    if (it != waves.end())
        selectedWavePosition_ = static_cast<int32_t>(it - waves.begin());
}

void CanvasWidget::onLevelReload(Level&, bool fromPreviousState) {
    // A walk of the listeners begun before the widget was disposed may still reach it.
    if (!interaction_)
        return;
    // The wave objects are new after a reload: the selection is found again by position.
    const int32_t remembered = selectedWavePosition_;
    // Cleared before the reload so the primitives don't keep a pointer to a zone of the replaced
    // level. The wave position was copied to a local first, because a wave change reported
    // meanwhile runs rememberWavePosition and overwrites the member.
    structurePrimitives_->selectZone(nullptr);
    field_->reload(context.currentLevel(), fromPreviousState);
    interaction_->reset();
    Wave* wave = nullptr;
    if (fromPreviousState && field_->level && remembered >= 0) {
        const std::vector<Wave*>& waves = field_->level->getWaves();
        // The reloaded level may have fewer waves: a remembered 2 with two waves left selects
        // none.
        if (static_cast<size_t>(remembered) < waves.size())
            wave = waves[static_cast<size_t>(remembered)];
    }
    field_->selectWave(wave);
    updateScale();
}

// Arguments are read by position and type; a change whose arguments don't fit, or whose type isn't
// listed, is ignored.
void CanvasWidget::onChanged(const std::string& type, const ChangeArgs& args) {
    if (!field_->level)
        return;
    if (type == Change::GeneratorEdit) {
        if (Generator* generator = CanvasWidgetArg<Generator>(args, 0))
            field_->reloadGenerator(*generator);
    } else if (type == Change::ZoneEdit || type == Change::ZoneAdd) {
        if (Zone* zone = CanvasWidgetArg<Zone>(args, 0))
            field_->reloadZone(*zone);
    } else if (type == Change::ZoneRemove) {
        if (Zone* zone = CanvasWidgetArg<Zone>(args, 0)) {
            field_->removeZone(*zone);
            structurePrimitives_->removeZone(*zone);
        }
    } else if (type == Change::PadlockAdd) {
        if (Padlock* padlock = CanvasWidgetArg<Padlock>(args, 0))
            field_->reloadPadlock(*padlock);
    } else if (type == Change::PadlockRemove) {
        if (Padlock* padlock = CanvasWidgetArg<Padlock>(args, 0)) {
            field_->removePadlock(*padlock);
            structurePrimitives_->removePadlock(*padlock);
            // Forgotten because reports are compared by address: a later padlock placed at the
            // same address would otherwise count as already reported.
            if (reportedPadlock_ == padlock)
                reportedPadlock_ = nullptr;
        }
    } else if (type == Change::WaveRemove || type == Change::WaveEdit) {
        // The arguments aren't looked at: removing or editing any wave drops the current
        // selection.
        if (field_->currentWave)
            field_->selectWave(nullptr);
    } else if (type == Change::WaveMove) {
        // The selected wave is still the same object, but its index may have shifted, and the next
        // reload relies on that index.
        rememberWavePosition();
    } else if (type == Change::ChipDataEdit) {
        // Both types are checked first, since std::get throws on a mismatch.
        if (args.size() >= 2 && std::holds_alternative<int32_t>(args[0]) &&
            std::holds_alternative<int32_t>(args[1]))
            cellPrimitives_->onChipDataModified(std::get<int32_t>(args[0]),
                                                std::get<int32_t>(args[1]));
    }
}

// The position is stored before the context is told, so a reload set off by that call already
// finds the new one.
void CanvasWidget::onActiveWaveChanged(Wave* wave) {
    rememberWavePosition();
    context.onActiveWaveChanged(wave);
}

// A wave cell with nothing left to save is taken out of the wave before the redraw, so the field
// shows the wave without it. The cell pointer isn't used after the removal. With a null wave
// nothing is removed.
void CanvasWidget::onCellModified(int32_t row, int32_t column, Cell* cell, Wave* wave) {
    if (wave && cell && !cell->shouldSaveWaveCell())
        wave->cells.removeCell(row, column);
    context.markDirty();
    field_->reloadCell(row, column);
}

void CanvasWidget::onFieldCellModified(int32_t row, int32_t column, Cell*) {
    context.markDirty();
    field_->reloadCell(row, column);
}

void CanvasWidget::onBorderModified(int32_t row, int32_t column, const Side& side,
                                    CellBorder* border, Wave* wave) {
    // The same pruning as for cells, with the side as part of the key.
    if (wave && border && !border->shouldSaveWaveBorder())
        wave->borders.removeBorder(row, column, side);
    context.markDirty();
    field_->reloadBorder(row, column, side);
}

void CanvasWidget::onCornerModified(int32_t row, int32_t column, const Side& side) {
    context.markDirty();
    field_->reloadCorner(row, column, side);
}

void CanvasWidget::onLiquidModified(int32_t row, int32_t column, LiquidCell*) {
    context.markDirty();
    field_->reloadLiquid(row, column);
}

// Only marks the document; no part of the field is reloaded from here.
void CanvasWidget::onPortalModified(Portal&) {
    context.markDirty();
}

void CanvasWidget::onFossilModified() {
    context.markDirty();
}

// Goes through onEdited rather than markDirty, with the generator's address as argument 0.
void CanvasWidget::onGeneratorAdded(Generator& generator) {
    context.onEdited("generator.add", {&generator});
}

void CanvasWidget::onGeneratorRemoved(Generator& generator) {
    context.onEdited("generator.remove", {&generator});
}

void CanvasWidget::onGeneratorsModified() {
    context.markDirty();
}

void CanvasWidget::onZoneModified(Zone&) {
    context.markDirty();
}

void CanvasWidget::onPadlockCellsEdited(Padlock&, int32_t, int32_t) {
    context.markDirty();
}

// Selecting in the other holder may report back here, and the comparisons end that loop. If the
// field picks P, the primitives are given P; a nested call then finds both equal and tells the
// context, and the outer call stops at the reportedPadlock_ test.
void CanvasWidget::onActivePadlockChanged(Padlock* padlock) {
    // The field and the structure primitives each keep the selection: whichever changed, the
    // other follows, and the context hears of it once.
    if (field_->getSelectedPadlock() != padlock)
        field_->selectPadlock(padlock);
    if (structurePrimitives_->getSelectedPadlock() != padlock)
        structurePrimitives_->selectPadlock(padlock);
    if (padlock == reportedPadlock_)
        return;
    // Set before the context is called, so a repeated report of the same padlock during that call
    // returns early.
    reportedPadlock_ = padlock;
    context.onActivePadlockChanged(padlock);
}

// Just forwards the request; the document isn't marked dirty by opening an editor here, nor in the
// two methods below.
void CanvasWidget::editGenerator(Generator& generator) {
    context.startGeneratorEditing(generator);
}

void CanvasWidget::editCellWeight(CellColorWeight* colorWeight, int32_t row, int32_t column,
                                  Cell& cell, Wave* wave) {
    context.startColorWeightEditing(colorWeight, row, column, cell, wave);
}

void CanvasWidget::editChipSnailData(ChipDataContainer& data, int32_t row, int32_t column,
                                     Cell& cell, Wave* wave) {
    context.startSnailDataEditing(data, row, column, cell, wave);
}

}  // namespace match3
