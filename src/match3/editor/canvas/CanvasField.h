#pragma once
// The editable view of the level inside the canvas widget: the working level, and when a wave
// is selected that wave's cells merged over it, in square cells of 50 canvas pixels. It scrolls
// and zooms; its only child is the content layer carrying the canvas transform, with sixteen
// layers under it in drawing order. Canvas objects join the layer of their CanvasLayer.
//
// Only positions within the level reader's coordinate limit are ever rendered, whatever the
// scroll, so every view key stays far inside 64 bits.
//
// Two frames that do not meet (a jump of the scroll) are told apart as the old one unrendered
// and the new one rendered, not by visiting the rectangle around both, which would hold every
// position between them; a frame of very many positions (a tiny zoom) is visited only where
// the level, the selected wave or their records can show anything, or a view stands. Unlike a plain
// reading of the order of a full redraw, the border and corner views go with the unrendered frame:
// a recorded border or corner decided while the old frame still stood would otherwise stay behind,
// outside the frame, for good.
//
// Built so far: the layer tree, the projection between canvas and viewport, scroll and zoom
// with invalidation, validation by frame difference for cell, border and corner views (cell
// views make their chip, subchip, cover, tile, tag, mutator and wave marker views), the border
// and corner decisions, reload and reset of the level, the reloads of a cell, border or corner
// after an edit, the layer view a tool's ToolLayer chooses and the pale background, the wave
// and tag selection and the show-level and drill-priority flags; the portal, generator,
// liquid, fossil, zone and padlock views with the zone and padlock selection and flags. The
// editing primitives work on the field from beside it (canvas/primitives/).

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/ICanvasFieldOwner.h"
#include "match3/editor/canvas/objects/CanvasBorderSet.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasCornerSet.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/ILiquidCellVisitor.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/generator/IGeneratorVisitor.h"

namespace match3 {

class Cell;
class CanvasCellPrimitives;
class CanvasFossil;
class CanvasGenerator;
class CanvasLayer;
class CanvasLiquid;
class CanvasPadlock;
class CanvasPortal;
class CanvasStructurePrimitives;
class CanvasZone;
class CellBorder;
class CellCorner;
class FossilTemplate;
class Generator;
class LiquidCell;
class Padlock;
class Portal;
class Side;
class Zone;
class CellSet;
class CellTag;
class Level;
class Wave;

class CanvasField : public kestrel::DisplayObject,
                    private IPortalVisitor,
                    private IGeneratorVisitor,
                    private ILiquidCellVisitor {
public:
    // The canvas span over which the background gradient runs from its pale to its full end.
    static constexpr double ColorGradientSize = 500;
    static constexpr size_t LayerCount = 16;

    CanvasField(ICanvasFieldOwner& owner, CanvasResources& resources);
    ~CanvasField() override;

    ICanvasFieldOwner& owner;
    CanvasResources& resources;
    // The level shown; null until the first level is set.
    Level* level = nullptr;
    // The selected wave, or null; changed through selectWave.
    Wave* currentWave = nullptr;
    // Whether the level's content shows under a selected wave; changed through setShowLevel.
    bool showLevel = true;

    // Shows the wave (null: none) over the level, redrawing everything, and tells the owner.
    void selectWave(Wave* wave);
    Wave* getSelectedWave() const { return currentWave; }
    // The cells a tool iterates: the selected wave's, else the field's; null without a level.
    CellSet* getActiveCellSet() const;
    // Deselects the selected wave, whichever wave is named.
    void removeWave(Wave* wave);
    void setShowLevel(bool shown);
    // The tag whose taggings the cell views mark (null: none); reloads every cell view.
    void selectTag(CellTag* tag);
    CellTag* getSelectedTag() const { return selectedTag_; }
    // Whether cell views show drill priorities; setting it reloads every cell view.
    void setShowDrillPriority(bool shown);
    bool showDrillPriority() const { return showDrillPriority_; }

    // The layers in drawing order: cellTypeLayer, subchipLayer, fossilLayer, tileLayer,
    // chipLayer, coverLayer, mutatorLayer, bordersLayer, cornersLayer, liquidLayer,
    // portalsLayer, overlayLayer, plateLayer, generatorsLayer, zoneLayer, padlockLayer.
    kestrel::DisplayObject& layerAt(size_t index) const { return *layers_[index]; }
    // The field layer a canvas object of that layer joins.
    kestrel::DisplayObject& layerOf(const CanvasLayer& layer) const;
    kestrel::DisplayObject& contents() const { return *contents_; }
    CanvasCellSet& cells() { return cells_; }
    CanvasBorderSet& borders() { return borders_; }
    CanvasCornerSet& corners() { return corners_; }

    // The editing primitives the tools go through, set by the one that made them beside the
    // field (the widget); null without them.
    CanvasCellPrimitives* cellPrimitives = nullptr;

    // The cell a tool edits: the selected wave's cell while a wave is selected, else the
    // field's cell; null where there is none. Never makes one.
    Cell* getCellAtIfExist(int32_t row, int32_t column) const {
        return currentWave ? findCurrentWaveCell(row, column) : getLevelCellAtIfExist(row, column);
    }
    // The field's cell whatever the selection, or null.
    Cell* getLevelCellAtIfExist(int32_t row, int32_t column) const;
    // The selected wave's cell, null without a selected wave or where it has none.
    Cell* findCurrentWaveCell(int32_t row, int32_t column) const;
    // The field's border or corner record at a cell's side, or null.
    CellBorder* getLevelBorderIfExist(int32_t row, int32_t column, const Side& side) const;
    CellCorner* getLevelCornerIfExist(int32_t row, int32_t column, const Side& side) const;
    // The selected wave's border record, null without a selected wave or where it has none.
    CellBorder* findCurrentWaveBorder(int32_t row, int32_t column, const Side& side) const;
    // The automatic diagonal flows across the vertex at the top-left of cell (row, column):
    // 8 from (row - 1, column - 1) toward right-bottom, 1 from (row, column) toward left-top,
    // 2 from (row - 1, column) toward left-bottom, 4 from (row, column - 1) toward right-top,
    // each where the field has both cells, neither is blocked and the borders lead the first
    // cell's chips that way.
    uint32_t resolveAutoDiagonal(int32_t row, int32_t column) const;

    // After an edit: the cell view (inside the rendered frame) made, reloaded or removed, then
    // its four borders and four corners decided anew.
    void reloadCell(int32_t row, int32_t column);
    // The border decided anew, then the four corners of the cell and of its neighbour across.
    void reloadBorder(int32_t row, int32_t column, const Side& side);
    void reloadCorner(int32_t row, int32_t column, const Side& side);

    void setSize(double width, double height);
    void setScrollCenterXY(double x, double y);
    double getScrollX() const { return scrollX_; }
    double getScrollY() const { return scrollY_; }
    void setZoom(double zoom);
    double getZoom() const { return zoom_; }
    double width() const { return width_; }
    double height() const { return height_; }
    // Moves the scroll centre so that the canvas point (worldX, worldY) comes under the viewport
    // point (screenX, screenY).
    void scrollToFitPoint(double screenX, double screenY, double worldX, double worldY);
    // Sets the zoom keeping the canvas point (x, y) at the viewport point it had.
    void changeZoomFromPoint(double x, double y, double zoom);
    double canvasToViewportX(double x) const { return (x - scrollX_) * zoom_ + width_ / 2; }
    double canvasToViewportY(double y) const { return (y - scrollY_) * zoom_ + height_ / 2; }
    double viewportToCanvasX(double x) const { return (x - width_ / 2) / zoom_ + scrollX_; }
    double viewportToCanvasY(double y) const { return (y - height_ / 2) / zoom_ + scrollY_; }

    // Drops every view and shows the level (null: nothing). fromPreviousState, for a state
    // restored from the undo history, keeps the scroll centre; otherwise it moves to the
    // middle of a 9 by 9 board.
    void reload(Level* shown, bool fromPreviousState);
    // The structure views: one portal and one generator view per cell side asked about, one
    // liquid view per liquid cell, and one fossil, zone and padlock view per fossil, zone and
    // padlock of the working set (the selected wave's fossils and padlocks, else the field's).
    // Positions beyond the coordinate limit have no view.
    CanvasPortal* getPortal(int32_t row, int32_t column, const Side& side);
    CanvasPortal* findPortal(int32_t row, int32_t column, const Side& side) const;
    CanvasGenerator* getGenerator(int32_t row, int32_t column, const Side& side);
    CanvasGenerator* findGenerator(int32_t row, int32_t column, const Side& side) const;
    CanvasLiquid* findLiquid(int32_t row, int32_t column) const;
    CanvasFossil* findFossil(const FossilTemplate& fossil) const;
    CanvasZone* findZone(const Zone& zone) const;
    CanvasPadlock* findPadlock(const Padlock& padlock) const;
    // Each makes the view when missing and reloads it with the object.
    void reloadZone(Zone& zone);
    void reloadPadlock(Padlock& padlock);
    void reloadGenerator(Generator& generator);
    // The zone's (padlock's) view disposed; a selected one is deselected (the padlock without
    // a report: it has left the level).
    void removeZone(Zone& zone);
    void removePadlock(Padlock& padlock);
    // Scrolls the zone's centre to the middle of the view and raises its view over the others.
    void gotoZone(Zone& zone);
    // Shows the field's liquid at the position, or drops the view where there is none.
    void reloadLiquid(int32_t row, int32_t column);
    // The portal shown at both its ends (views made where missing) or taken out of them.
    void showPortal(Portal& portal);
    void hidePortal(Portal& portal);
    // The view at the generator's side shows none when it showed this generator.
    void hideGenerator(const Generator& generator);
    // One fossil view per fossil of the working set, made anew.
    void reloadFossils() { rebuildFossilViews(); }

    // The selected zone's view is primary and shown whatever showZones says (at 0.4 while
    // zones are hidden), on top of the others.
    void selectZone(Zone* zone);
    Zone* getSelectedZone() const { return selectedZone_; }
    // Tells the owner when it changes; the padlock views colour the selected one themselves.
    void selectPadlock(Padlock* padlock);
    Padlock* getSelectedPadlock() const { return selectedPadlock_; }
    // Every zone (padlock) view shows when set, at alpha 1; else only the selected one, at 0.4.
    void showZones(bool shown);
    void showPadlocks(bool shown);
    // The level the liquid tool works on for a liquid type: 0 until set.
    void setActiveLiquidLevel(int32_t type, int32_t level) { activeLiquidLevels_[type] = level; }
    int32_t getActiveLiquidLevel(int32_t type) const;

    // The structure primitives the tools go through (liquids, colour weights...), set by the
    // one that made them beside the field; null without them.
    CanvasStructurePrimitives* structurePrimitives = nullptr;

    // The stamps the generator views draw ("Editor.CellGenerator", "Editor.CellGeneratorSeeded"),
    // null without a display collection.
    kestrel::DisplayObjectRef generatorSymbol;
    kestrel::DisplayObjectRef generatorSeededSymbol;

    // Brings the views in line with the viewport when invalidated: run every frame.
    void validate();
    // The rectangle of positions whose cell views may exist.
    const FieldFrame& renderedFrame() const { return rendered_; }

    bool invalidated() const { return invalidated_; }
    bool invalidatedFullRedraw() const { return invalidatedFullRedraw_; }

    // Applies the layer view of the tool's layer (ToolLayer::Default for no tool).
    void setLayer(const ToolLayer& layer);
    const ToolLayer& getLayer() const { return *toolLayer_; }

    // The background colour at viewport point (x, y): red and green rise from 0.9 to 1 over
    // the gradient span as the point moves right and down.
    void backgroundColorAt(double x, double y, double& red, double& green, double& blue,
                           double& alpha) const;

    // The views go back to their free lists through their sets first: the tree's dispose of
    // the layers would otherwise hand them back behind the sets, which then gave them back
    // again.
    void dispose() override;
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void updateOwnAABB(kestrel::AABB& box) override;
    bool doOwnHitTest(double localX, double localY) override;
    void doOwnRender(kestrel::Render2D& render) override;

private:
    void invalidate(bool fullRedraw);
    void reset();
    void computeVisibleFrame(FieldFrame& frame) const;
    void renderPosition(int32_t row, int32_t column);
    void unrenderPosition(int32_t row, int32_t column);
    void unrenderAll();
    // The positions where anything can be shown or a view stands, sorted, each once: every
    // cell of the level and the selected wave, the cells beside or around their records and
    // views.
    void gatherPositions(std::vector<std::pair<int32_t, int32_t>>& positions);
    void decideAround(int32_t row, int32_t column);
    void decideBorder(int32_t row, int32_t column, const Side& side);
    // `reloadShown` false keeps a corner view that stays shown as it is: what it shows reads
    // the level alone, which a change of the frame leaves as it was (edits reload it).
    void decideCorner(int32_t row, int32_t column, const Side& side, bool reloadShown = true);
    bool autoDiagonal(int32_t fromRow, int32_t fromColumn, const Side& toward) const;
    void visitPortal(Portal& portal) override;
    void visitGenerator(Generator& generator) override;
    void visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) override;
    // The reload steps that make the structure views, and the reset step that drops them.
    void buildStructureViews();
    void releaseStructureViews();
    void rebuildFossilViews();
    void rebuildPadlockViews();
    void applyZoneVisibility(CanvasZone& view) const;
    void applyPadlockVisibility(CanvasPadlock& view) const;
    void makeGeneratorSymbols();
    void setShowPortalLinks(bool shown);

    kestrel::DisplayObjectRef contents_;
    std::array<kestrel::DisplayObjectRef, LayerCount> layers_;
    CanvasCellSet cells_;
    CanvasBorderSet borders_;
    CanvasCornerSet corners_;
    const ToolLayer* toolLayer_ = &ToolLayer::Default;
    double scrollX_ = 0;
    double scrollY_ = 0;
    double zoom_ = 1;
    double width_ = 0;
    double height_ = 0;
    bool invalidated_ = false;
    bool invalidatedFullRedraw_ = false;
    bool resetToHistoryState_ = false;
    CellTag* selectedTag_ = nullptr;
    bool showDrillPriority_ = false;
    FieldFrame rendered_;
    FieldFrame oldFrame_;
    FieldFrame visibleFrame_;
    std::vector<std::pair<int32_t, int32_t>> positions_;
    // Keyed by 4 times the cell key plus the side's slot (right 0, bottom 1, left 2, top 3).
    std::map<int64_t, kestrel::DisplayRef<CanvasPortal>> portals_;
    std::map<int64_t, kestrel::DisplayRef<CanvasGenerator>> generators_;
    std::map<int64_t, kestrel::DisplayRef<CanvasLiquid>> liquids_;
    std::map<const FossilTemplate*, kestrel::DisplayRef<CanvasFossil>> fossils_;
    std::map<const Zone*, kestrel::DisplayRef<CanvasZone>> zones_;
    std::map<const Padlock*, kestrel::DisplayRef<CanvasPadlock>> padlocks_;
    Zone* selectedZone_ = nullptr;
    Padlock* selectedPadlock_ = nullptr;
    bool showZones_ = false;
    bool showPadlocks_ = false;
    bool showPortalLinks_ = false;
    std::map<int32_t, int32_t> activeLiquidLevels_;
};

}  // namespace match3
