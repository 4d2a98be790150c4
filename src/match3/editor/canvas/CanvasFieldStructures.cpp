// The canvas field's structure views: portals, generators and liquids at cell sides and cells,
// and the fossil, zone and padlock views with their selection and flags.
#include <optional>
#include <utility>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasFossil.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/objects/CanvasPadlock.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/editor/canvas/objects/CanvasZone.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Portal.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/padlock/PadlockSet.h"

namespace match3 {

// Layer indices of the field layers the field fills itself.
static constexpr size_t CanvasFieldLiquidLayer = 9;
static constexpr size_t CanvasFieldPortalsLayer = 10;
// The number is the position in the drawing order listed at layerAt, so a change of that order has
// to be followed here.
static constexpr size_t CanvasFieldGeneratorsLayer = 13;

// Gives each side of a cell its own key by halving side.index into a slot from 0 to 3. For cell
// key 10 and a side of index 2 the key is 10 * 4 + 1 = 41. A position without a cell key gives
// none, and the portal and generator lookups then return null.
static std::optional<int64_t> CanvasFieldSideKey(int32_t row, int32_t column, const Side& side) {
    const std::optional<int64_t> cell = CanvasKeys::Cell(row, column);
    if (!cell)
        return std::nullopt;
    return *cell * 4 + side.index / 2;
}

// Looks up without inserting, which operator[] on the map would do; a missing key and a missing
// entry both come back as null.
template <class Map>
static auto* CanvasFieldFind(const Map& map, const std::optional<int64_t>& key) {
    using View = typename Map::mapped_type;
    decltype(std::declval<View>().get()) found = nullptr;
    if (key) {
        const auto it = map.find(*key);
        if (it != map.end())
            found = it->second.get();
    }
    return found;
}

CanvasPortal* CanvasField::findPortal(int32_t row, int32_t column, const Side& side) const {
    return CanvasFieldFind(portals_, CanvasFieldSideKey(row, column, side));
}

CanvasPortal* CanvasField::getPortal(int32_t row, int32_t column, const Side& side) {
    const std::optional<int64_t> key = CanvasFieldSideKey(row, column, side);
    if (!key)
        return nullptr;
    // operator[] puts in an empty entry that is filled at once. Unlike findPortal, this makes a
    // view even where no portal lies.
    auto& view = portals_[*key];
    if (!view) {
        view = CanvasPortal::Make(*this, row, column, side);
        view->setShowLinks(showPortalLinks_);
        layers_[CanvasFieldPortalsLayer]->appendChild(view.get());
    }
    return view.get();
}

CanvasGenerator* CanvasField::findGenerator(int32_t row, int32_t column, const Side& side) const {
    return CanvasFieldFind(generators_, CanvasFieldSideKey(row, column, side));
}

CanvasGenerator* CanvasField::getGenerator(int32_t row, int32_t column, const Side& side) {
    const std::optional<int64_t> key = CanvasFieldSideKey(row, column, side);
    if (!key)
        return nullptr;
    auto& view = generators_[*key];
    if (!view) {
        view = CanvasGenerator::Make(*this, row, column, side);
        layers_[CanvasFieldGeneratorsLayer]->appendChild(view.get());
    }
    return view.get();
}

CanvasLiquid* CanvasField::findLiquid(int32_t row, int32_t column) const {
    // Keyed by the plain cell key with no side slot, since a cell has at most one liquid view.
    return CanvasFieldFind(liquids_, CanvasKeys::Cell(row, column));
}

CanvasFossil* CanvasField::findFossil(const FossilTemplate& fossil) const {
    const auto it = fossils_.find(&fossil);
    return it == fossils_.end() ? nullptr : it->second.get();
}

CanvasZone* CanvasField::findZone(const Zone& zone) const {
    const auto it = zones_.find(&zone);
    return it == zones_.end() ? nullptr : it->second.get();
}

CanvasPadlock* CanvasField::findPadlock(const Padlock& padlock) const {
    const auto it = padlocks_.find(&padlock);
    return it == padlocks_.end() ? nullptr : it->second.get();
}

void CanvasField::reloadZone(Zone& zone) {
    auto& view = zones_[&zone];
    if (view) {
        view->reload(zone);
        return;
    }
    // Nothing is appended to a layer here, unlike the portal and generator views. gotoZone and
    // selectZone read the view's parent straight after this call, so Make has to leave it
    // attached.
    view = CanvasZone::Make(*this, zone);
    applyZoneVisibility(*view);
}

void CanvasField::reloadPadlock(Padlock& padlock) {
    auto& view = padlocks_[&padlock];
    if (view) {
        view->reload(padlock);
        return;
    }
    view = CanvasPadlock::Make(*this, padlock);
    applyPadlockVisibility(*view);
}

void CanvasField::removeZone(Zone& zone) {
    // Done while the view still stands in zones_, since selectZone looks it up there to undo its
    // primary state.
    if (selectedZone_ == &zone)
        selectZone(nullptr);
    const auto it = zones_.find(&zone);
    if (it == zones_.end())
        return;
    it->second->dispose();
    zones_.erase(it);
}

void CanvasField::removePadlock(Padlock& padlock) {
    if (selectedPadlock_ == &padlock)
        selectedPadlock_ = nullptr;
    const auto it = padlocks_.find(&padlock);
    if (it == padlocks_.end())
        return;
    it->second->dispose();
    padlocks_.erase(it);
}

void CanvasField::gotoZone(Zone& zone) {
    // With cells of 50 pixels, the middle between the outer edges is (min + max + 1) * 25: columns
    // 2 to 4 span 100 to 250 and give 7 * 25 = 175. The cast to double comes before the additions,
    // so they cannot overflow an integer.
    setScrollCenterXY((static_cast<double>(zone.minColumn) + zone.maxColumn + 1) * 25,
                      (static_cast<double>(zone.minRow) + zone.maxRow + 1) * 25);
    reloadZone(zone);
    CanvasZone& view = *findZone(zone);
    // Read before the removal detaches the view. reloadZone has made the view if it was missing,
    // which is why findZone can be dereferenced.
    kestrel::DisplayObject* parent = view.parent();
    kestrel::DisplayRef<CanvasZone> keep(&view);
    view.removeFromParent();
    parent->appendChild(&view);
}

void CanvasField::reloadGenerator(Generator& generator) {
    if (CanvasGenerator* view = getGenerator(generator.row(), generator.column(), generator.side()))
        view->reload(&generator);
}

void CanvasField::reloadLiquid(int32_t row, int32_t column) {
    const std::optional<int64_t> key = CanvasKeys::Cell(row, column);
    if (!key)
        return;
    // Read from the field whether or not a wave is selected. Without a level this is null, so a
    // view still standing at the position is dropped.
    LiquidCell* liquid = level ? level->field.liquid.findCell(row, column) : nullptr;
    const auto it = liquids_.find(*key);
    if (!liquid) {
        if (it != liquids_.end()) {
            it->second->dispose();
            liquids_.erase(it);
        }
        return;
    }
    CanvasLiquid* view = it == liquids_.end() ? nullptr : it->second.get();
    if (!view) {
        kestrel::DisplayRef<CanvasLiquid> made = CanvasLiquid::Make(*this, row, column);
        layers_[CanvasFieldLiquidLayer]->appendChild(made.get());
        view = made.get();
        liquids_.emplace(*key, std::move(made));
    }
    view->reload(*liquid);
}

void CanvasField::visitPortal(Portal& portal) {
    showPortal(portal);
}

void CanvasField::showPortal(Portal& portal) {
    // The ends are handled apart: one beyond the coordinate limit has no view, and the other is
    // still shown. Both side pointers must be set.
    if (CanvasPortal* source = getPortal(portal.sourceRow, portal.sourceColumn, *portal.sourceSide))
        source->addSource(portal);
    if (CanvasPortal* target = getPortal(portal.targetRow, portal.targetColumn, *portal.targetSide))
        target->addTarget(portal);
}

void CanvasField::hidePortal(Portal& portal) {
    // findPortal is used so that hiding makes no views. The ends are looked up by the portal's
    // present coordinates, so hide it before moving it; otherwise the views at the old place keep
    // it.
    if (CanvasPortal* source =
            findPortal(portal.sourceRow, portal.sourceColumn, *portal.sourceSide))
        source->removeSource(portal);
    if (CanvasPortal* target =
            findPortal(portal.targetRow, portal.targetColumn, *portal.targetSide))
        target->removeTarget(portal);
}

void CanvasField::hideGenerator(const Generator& generator) {
    CanvasGenerator* view = findGenerator(generator.row(), generator.column(), generator.side());
    // The side has a single view, which may show another generator by now; that one must not be
    // blanked.
    if (view && view->generator == &generator)
        view->reload(nullptr);
}

void CanvasField::visitGenerator(Generator& generator) {
    reloadGenerator(generator);
}

void CanvasField::visitLiquidCell(int32_t row, int32_t column, LiquidCell&) {
    reloadLiquid(row, column);
}

void CanvasField::buildStructureViews() {
    if (!level)
        return;
    // Portals, generators and liquids come from the field even under a selected wave, while
    // fossils and padlocks follow the wave. Only those last two are dropped before being remade,
    // so views of an earlier level have to be released before this runs.
    level->field.portals.iterate(*this);
    level->field.generators.iterate(*this);
    level->field.liquid.iterate(*this);
    rebuildFossilViews();
    for (Zone* zone : level->zones())
        reloadZone(*zone);
    rebuildPadlockViews();
}

void CanvasField::releaseStructureViews() {
    // Views are disposed before their entries go, as clear alone would only drop the references.
    // The show flags are not touched, and zone and padlock views made later take them up again.
    for (auto& [key, view] : portals_)
        view->dispose();
    portals_.clear();
    for (auto& [key, view] : generators_)
        view->dispose();
    generators_.clear();
    for (auto& [key, view] : liquids_)
        view->dispose();
    liquids_.clear();
    for (auto& [zone, view] : zones_)
        view->dispose();
    zones_.clear();
    for (auto& [padlock, view] : padlocks_)
        view->dispose();
    padlocks_.clear();
    for (auto& [fossil, view] : fossils_)
        view->dispose();
    fossils_.clear();
}

void CanvasField::rebuildFossilViews() {
    for (auto& [fossil, view] : fossils_)
        view->dispose();
    fossils_.clear();
    if (!level)
        return;
    // One set or the other, not merged: a selected wave without fossils shows none, even if the
    // field has some.
    const FossilSet& working = currentWave ? currentWave->fossils : level->field.fossils;
    for (FossilTemplate* fossil : working.list)
        fossils_.emplace(fossil, CanvasFossil::Make(*this, *fossil));
}

void CanvasField::rebuildPadlockViews() {
    for (auto& [padlock, view] : padlocks_)
        view->dispose();
    padlocks_.clear();
    if (!level)
        return;
    const PadlockSet& working = currentWave ? currentWave->padlocks : level->field.padlocks;
    for (Padlock* padlock : working.padlocks)
        reloadPadlock(*padlock);
}

void CanvasField::applyZoneVisibility(CanvasZone& view) const {
    view.setVisible(showZones_ || view.zone == selectedZone_);
    view.setAlpha(showZones_ ? 1 : 0.4);
}

void CanvasField::applyPadlockVisibility(CanvasPadlock& view) const {
    view.setVisible(showPadlocks_ || view.padlock == selectedPadlock_);
    view.setAlpha(showPadlocks_ ? 1 : 0.4);
}

void CanvasField::selectZone(Zone* zone) {
    if (selectedZone_) {
        if (CanvasZone* old = findZone(*selectedZone_)) {
            old->selectAsPrimary(false);
            // While all zones show, the old one only loses its primary state and stays visible.
            if (!showZones_)
                old->setVisible(false);
        }
    }
    selectedZone_ = zone;
    if (!zone)
        return;
    // selectedZone_ is already set, so a view made here starts out visible. Selecting the same
    // zone again runs all of this and raises it once more.
    reloadZone(*zone);
    CanvasZone& view = *findZone(*zone);
    view.selectAsPrimary(true);
    view.setVisible(true);
    view.setAlpha(showZones_ ? 1 : 0.4);
    // Appended again, so the selected zone lies over the others.
    kestrel::DisplayObject* parent = view.parent();
    kestrel::DisplayRef<CanvasZone> keep(&view);
    view.removeFromParent();
    parent->appendChild(&view);
}

void CanvasField::selectPadlock(Padlock* padlock) {
    if (padlock == selectedPadlock_)
        return;
    selectedPadlock_ = padlock;
    // Told after the field is updated, so an owner that asks getSelectedPadlock gets the new one.
    owner.onActivePadlockChanged(padlock);
}

void CanvasField::showZones(bool shown) {
    showZones_ = shown;
    for (auto& [zone, view] : zones_)
        applyZoneVisibility(*view);
}

void CanvasField::showPadlocks(bool shown) {
    showPadlocks_ = shown;
    for (auto& [padlock, view] : padlocks_)
        applyPadlockVisibility(*view);
}

int32_t CanvasField::getActiveLiquidLevel(int32_t type) const {
    // find adds no entry for a type that is merely asked about, which operator[] would.
    const auto it = activeLiquidLevels_.find(type);
    return it == activeLiquidLevels_.end() ? 0 : it->second;
}

}  // namespace match3
