#pragma once
// The on-screen editor of the working level: a widget over one canvas field, between the field
// and the editor context. It is the one place where the field's edit reports become context
// calls (the document marked edited, "generator.add" and "generator.remove" sent, the active
// wave and padlock reported, the editors of generators, colour weights and snail data asked
// for), and it keeps the field in step with the context's reloads and named changes.
//
// It joins the context's listeners when made and leaves them when disposed or destroyed (the
// context holds listeners weakly; the widget's entry lives as long as the widget's use). Until the
// first reload the field has no level: the selection operations then do nothing.
//
// The widget builds its tool table once, before it joins the context; the table owns every
// tool. The scripts make widgets through the editor module's CreateEditorCanvas.

#include <cstdint>
#include <memory>
#include <string>

#include "adaptive/ui/Widget.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasFieldInteraction.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/ICanvasFieldOwner.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/editor/canvas/tool/ToolTable.h"
#include "match3/editor/context/IContextListener.h"

namespace kestrel {
class ApplicationContext;
class DisplayCollection;
}  // namespace kestrel

namespace match3 {

class Context;
class Tool;

class CanvasWidget : public kestrel::Widget,
                     public ICanvasFieldOwner,
                     public ICanvasFieldReports,
                     public IContextListener {
public:
    ~CanvasWidget() override;
    // Leaves the context's listeners and the input (a touch in progress ends as interrupted,
    // releasing its lock), then disposes the widget.
    void dispose() override;

    Context& context;
    // Null without an application context (a widget without symbols, for tests of the
    // report tables).
    kestrel::ApplicationContext* const applicationContext;
    kestrel::DisplayCollection* const display;
    CanvasResources resources;

    CanvasField& field() const { return *field_; }
    // The tool table, the same on every call.
    const ToolTable& getToolsList() const { return *toolsDictionary_; }
    // The primitives the tools edit through.
    CanvasCellPrimitives& cellPrimitives() { return *cellPrimitives_; }
    CanvasStructurePrimitives& structurePrimitives() { return *structurePrimitives_; }

    // The current tool (null: none); a touch in progress with the previous one ends as
    // interrupted. Selecting the current tool again deselects and re-selects it.
    // Nothing once disposed.
    void selectTool(Tool* tool);
    Tool* getSelectedTool() const { return interaction_ ? interaction_->getTool() : nullptr; }
    // Not to be used once disposed.
    CanvasFieldInteraction& interaction() { return *interaction_; }

    void selectWave(Wave* wave);
    Wave* getSelectedWave() const { return field_->getSelectedWave(); }
    void selectZone(Zone* zone);
    Zone* getSelectedZone() const { return field_->getSelectedZone(); }
    void selectTag(CellTag* tag);
    CellTag* getSelectedTag() const { return field_->getSelectedTag(); }
    void selectPadlock(Padlock* padlock);
    Padlock* getSelectedPadlock() const { return field_->getSelectedPadlock(); }
    // Flips whether the level's own contents show under a selected wave; the state after.
    bool toggleShowingLevel();
    bool isShowingLevel() const { return field_->showLevel; }
    void gotoZone(Zone& zone);
    void showZones(bool shown);
    void showPadlocks(bool shown);

    // "Editor." + id from the display collection; an empty object without one.
    kestrel::DisplayObjectRef createEditorSymbol(const std::string& id) const;
    kestrel::DisplayObjectRef createChipSymbol(const std::string& id) const;

    // The last size the layout gave (0 before the first repaint) to the field.
    void updateScale();

    // IContextListener.
    void onLevelReload(Level& level, bool fromPreviousState) override;
    void onChanged(const std::string& type, const ChangeArgs& args) override;
    void onContextError(const std::string&, const std::string&, const std::string&) override {}
    void onStartEditGenerator(Generator&) override {}
    void onStartEditColorWeight(CellColorWeight*, int32_t, int32_t, Cell&, int32_t) override {}
    void onStartEditSnailData(ChipDataContainer&, int32_t, int32_t, Cell&, int32_t) override {}

    // ICanvasFieldOwner.
    void onActiveWaveChanged(Wave* wave) override;

    // ICanvasFieldReports (and the owner's padlock report).
    void onCellModified(int32_t row, int32_t column, Cell* cell, Wave* wave) override;
    void onFieldCellModified(int32_t row, int32_t column, Cell* cell) override;
    void onBorderModified(int32_t row, int32_t column, const Side& side, CellBorder* border,
                          Wave* wave) override;
    void onCornerModified(int32_t row, int32_t column, const Side& side) override;
    void onLiquidModified(int32_t row, int32_t column, LiquidCell* liquid) override;
    void onPortalModified(Portal& portal) override;
    void onFossilModified() override;
    void onGeneratorAdded(Generator& generator) override;
    void onGeneratorRemoved(Generator& generator) override;
    void onGeneratorsModified() override;
    void onZoneModified(Zone& zone) override;
    void onPadlockCellsEdited(Padlock& padlock, int32_t row, int32_t column) override;
    void onActivePadlockChanged(Padlock* padlock) override;
    void editGenerator(Generator& generator) override;
    void editCellWeight(CellColorWeight* colorWeight, int32_t row, int32_t column, Cell& cell,
                        Wave* wave) override;
    void editChipSnailData(ChipDataContainer& data, int32_t row, int32_t column, Cell& cell,
                           Wave* wave) override;

    void doOwnRender(kestrel::Render2D&) override {}

protected:
    CanvasWidget(Context& editorContext, kestrel::ApplicationContext* application);
    friend class kestrel::DisplayObject;

    void repaint(double width, double height) override;

private:
    kestrel::DisplayObjectRef createSymbol(const std::string& name) const;
    // The position of the selected wave in the shown level (-1: none), kept while the wave
    // objects are alive: a reload replaces them.
    void rememberWavePosition();

    // Declared first of the widget's own members: the tools go after the field and input
    // that may hold them.
    std::unique_ptr<ToolTable> toolsDictionary_;
    double width_ = 0;
    double height_ = 0;
    int32_t selectedWavePosition_ = -1;
    Padlock* reportedPadlock_ = nullptr;
    // The context's weak entry for this widget; it expires with the widget.
    std::shared_ptr<IContextListener> listenerEntry_;
    kestrel::DisplayObjectRef contentContainer_;
    kestrel::DisplayRef<CanvasField> field_;
    std::unique_ptr<CanvasStructurePrimitives> structurePrimitives_;
    std::unique_ptr<CanvasCellPrimitives> cellPrimitives_;
    std::unique_ptr<CanvasFieldInteraction> interaction_;
};

}  // namespace match3
