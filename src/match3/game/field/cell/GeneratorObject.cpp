/*
 * Draws a generator's valve as a sandwich of bottom picture, icons and top picture, using an
 * object recycled through a free list. Make binds it to an edge and settles finiteness and icon
 * names; being added to a field gives it position and angle, and render then looks the pictures up
 * in that field. Between Make and dispose the edge pointer must stay valid, since the hidden rule
 * and the placement read through it.
 */
#include "match3/game/field/cell/GeneratorObject.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/game/GameConstants.h"
#include "match3/game/TaskIconMapping.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<GeneratorObject>& Pool() {
    return kestrel::FreeList<GeneratorObject>::Shared();
}

// Scale, spacing and lift of the icons by their count (1 to 3).
struct IconLayout {
    double scale;
    double spacing;
    double lift;
};
// Indexed by count - 1, so the number of rows must match MaxIcons.
constexpr IconLayout Layouts[GeneratorObject::MaxIcons] = {
    {0.3, 0, 0}, {0.22, 25, 0}, {0.2, 15, 8}};

// Drawing allocates nothing: every icon is drawn under this one matrix.
kestrel::Matrix2D& ScratchMatrix() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

}  // namespace

GeneratorObject* GeneratorObject::Make(ColorSet& colors, CellEdge& edge) {
    auto* node = dynamic_cast<GeneratorNode*>(edge.generator());
    // Checked before the pool is touched, so a refused edge takes no object out of it.
    if (!node || !node->valve)
        throw kestrel::KestrelError("no_valve",
                                    "GeneratorObject.Make of an edge whose generator has no valve");
    GeneratorObject* valve = Pool().Take();
    valve->initializeSimpleObject(SortLayer::GeneratorValve);
    valve->edge_ = &edge;
    valve->finite_ = node->valve->finite;
    valve->icons_.clear();
    for (const std::string& tag : node->valve->tags) {
        // A tag without an icon is skipped and uses up none of the three places.
        if (std::optional<std::string> icon = TaskIconMapping::Find(colors, tag))
            valve->icons_.push_back(std::move(*icon));
    }
    // The first three tags that have an icon win.
    if (valve->icons_.size() > MaxIcons)
        valve->icons_.resize(MaxIcons);
    // Needs edge_ and finite_ from above, so it comes last.
    valve->updateHidden();
    return valve;
}

void GeneratorObject::IconMatrix(size_t index, size_t count, kestrel::Matrix2D& matrix) {
    if (count == 0 || count > MaxIcons || index >= count)
        throw kestrel::Error("valve icon " + std::to_string(index) + " of " +
                             std::to_string(count) + " out of range");
    const IconLayout& layout = Layouts[count - 1];
    // Centres the row on x = 0: two icons stand at -12.5 and 12.5, three at -15, 0 and 15. The
    // division is done in double to keep the half step.
    const double x =
        (static_cast<double>(index) - static_cast<double>(count - 1) / 2) * layout.spacing;
    // Only the second icon is lifted: of three, it sits at y = -13 and its neighbours at -5.
    const double y = -5 - (index == 1 ? layout.lift : 0);
    matrix = kestrel::Matrix2D(layout.scale, 0, x, 0, layout.scale, y);
}

void GeneratorObject::updateHidden() {
    IEdgeGenerator* generator = edge_->generator();
    // An edge that no longer has a generator counts as empty, so a finite valve hides there too.
    hidden_ = finite_ && !(generator && generator->hasContent());
}

void GeneratorObject::on_generates(int32_t velocity) {
    // A velocity of 90000 gives 300 / 600 = 0.5.
    runFXWithNumber(GeneratesEffect, std::sqrt(static_cast<double>(velocity)) / 600);
    updateHidden();
}

void GeneratorObject::onAddedToField(GameField& field) {
    SimpleFieldObject::onAddedToField(field);
    const double cell = field.constants.CellSize;
    const Side& side = *edge_->outSide;
    // Half a side offset leads from the cell's centre to its edge: column 4, row 2 with a row
    // offset of -1 gives (4, 1.5) cells.
    placeAtPosition((edge_->target->column + side.offsetColumn * 0.5) * cell,
                    (edge_->target->row + side.offsetRow * 0.5) * cell);
    containerTransform()->angle.setBase(
        std::atan2(side.offsetRow, side.offsetColumn) * 180 / std::numbers::pi + 90);
}

void GeneratorObject::render(ObjectViewProxy&, GameField* field, kestrel::Render2D& render) {
    if (hidden_ || !field)
        return;
    render.render(field->resources.valve_bottom.get());
    const size_t count = icons_.size();
    for (size_t i = 0; i < count; ++i) {
        kestrel::DisplayObject* icon = field->get_icon(icons_[i]);
        // A missing picture leaves a gap; the other icons keep their places.
        if (!icon)
            continue;
        kestrel::Matrix2D& matrix = ScratchMatrix();
        IconMatrix(i, count, matrix);
        render.pushMatrix(matrix);
        render.render(icon);
        render.popMatrix();
    }
    render.render(field->resources.valve_top.get());
}

void GeneratorObject::destroy() {
    icons_.clear();
    SimpleFieldObject::destroy();
}

void GeneratorObject::dispose() {
    // Must precede the base dispose, which would otherwise run again on an object already in the
    // pool.
    if (!kestrel::FreeList<GeneratorObject>::isLive(this))
        throw kestrel::Error("double free");
    SimpleFieldObject::dispose();
    edge_ = nullptr;
    finite_ = hidden_ = false;
    Pool().Give(this);
}

}  // namespace match3
