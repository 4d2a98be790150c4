/*
 * Draws and edits the marker of a generator on a cell side. Make takes a view from a free list and
 * places it by cell and side; until reload hands it a generator it draws nothing. Rendering reads
 * the generator afresh at each pass, so changed weights or flags need no rebuild here. Edits go
 * through the canvas's structure primitives, and dispose cuts the view from its canvas before
 * pooling it.
 */
#include "match3/editor/canvas/objects/CanvasGenerator.h"

#include <numbers>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"
#include "math/Matrix2D.h"
#include "math/Transform2D.h"

namespace match3 {

static constexpr double CanvasGeneratorScale = 50.0 / 114.0;
// Nine tenths of a side, in the view's frame.
static constexpr double CanvasGeneratorBarLength = 45 * 114.0 / 50;
// In the view's frame: 7.5 comes to about 3.3 canvas units after scaling, as the bar's length of
// 102.6 comes to 45.
static constexpr double CanvasGeneratorBarDepth = 7.5;

static std::vector<kestrel::DisplayRef<CanvasGenerator>>& CanvasGeneratorPool() {
    static auto* pool = new std::vector<kestrel::DisplayRef<CanvasGenerator>>();
    return *pool;
}

size_t CanvasGenerator::CachedCount() {
    return CanvasGeneratorPool().size();
}

// For row 1, column 2 the middles are left (100, 75), right (150, 75), top (125, 50) and bottom
// (125, 100).
CanvasGenerator::Placement CanvasGenerator::Place(int32_t row, int32_t column, const Side& side) {
    const double r = row, c = column;
    const double pi = std::numbers::pi;
    if (&side == &Side::Left)
        return {c * 50, (r + 0.5) * 50, pi};
    if (&side == &Side::Right)
        return {(c + 1) * 50, (r + 0.5) * 50, 0};
    if (&side == &Side::Top)
        return {(c + 0.5) * 50, r * 50, -pi / 2};
    // Sides are compared by identity, and whatever is not left, right or top ends up here as the
    // bottom.
    return {(c + 0.5) * 50, (r + 1) * 50, pi / 2};
}

kestrel::DisplayRef<CanvasGenerator> CanvasGenerator::Make(CanvasField& field, int32_t row,
                                                           int32_t column, const Side& side) {
    auto& pool = CanvasGeneratorPool();
    kestrel::DisplayRef<CanvasGenerator> view;
    if (pool.empty()) {
        view = kestrel::DisplayRef<CanvasGenerator>(new CanvasGenerator());
    } else {
        view = std::move(pool.back());
        pool.pop_back();
    }
    view->canvas = &field;
    view->row = row;
    view->column = column;
    view->side = &side;
    // A view from the pool must start without a generator; row, column, side and transform are
    // likewise all set anew, since dispose leaves the old cell and placement in it.
    view->generator = nullptr;
    const Placement at = Place(row, column, side);
    view->transform().setPosition(at.x, at.y);
    view->transform().setRotation(at.rotation);
    view->transform().setUniformScale(CanvasGeneratorScale);
    return view;
}

// Turns the weights into running shares of their total, stretched over the bar and centred on 0.
// With weights 1 and 3 for the first two colours and 0 for the rest, the edges are -51.3, -25.65,
// 51.3, and then 51.3 to the end. When it returns false the edges are left untouched and must not
// be read.
bool CanvasGenerator::WeightBar(const Generator& generator,
                                std::array<double, Color::Count + 1>& edges) {
    if (generator.useDefaults())
        return false;
    int64_t total = 0;
    for (const Color* color : Color::ALL)
        total += generator.getWeightForColor(*color);
    // Also keeps the division below from a zero total.
    if (total <= 0)
        return false;
    double a = 0;
    edges[0] = -0.5 * CanvasGeneratorBarLength;
    for (size_t i = 0; i < Color::Count; ++i) {
        const double weight = generator.getWeightForColor(*Color::ALL[i]);
        a += weight / static_cast<double>(total);
        edges[i + 1] = (-0.5 + a) * CanvasGeneratorBarLength;
    }
    return true;
}

// The operation's name goes into the error text, so the failing call can be told from the message.
static CanvasStructurePrimitives& PrimitivesOf(CanvasField* canvas, const char* operation) {
    if (!canvas || !canvas->structurePrimitives)
        throw kestrel::Error(std::string("the generator view's ") + operation +
                             " needs a canvas with structure primitives");
    return *canvas->structurePrimitives;
}

void CanvasGenerator::addGenerator() {
    // The canvas is checked before the argument is evaluated, so on a disposed view, whose side is
    // null, this raises the error and never reaches the dereference.
    PrimitivesOf(canvas, "addGenerator").addGenerator(Generator::Make(row, column, *side));
}

void CanvasGenerator::removeAll() {
    if (!generator)
        return;
    // The pointer is cleared only after the removal, so if this raises, the generator stays shown.
    PrimitivesOf(canvas, "removeAll").removeGenerator(*generator);
    generator = nullptr;
}

// Once pooled, the view may be handed out by the next Make for another cell, so callers must not
// keep using it.
void CanvasGenerator::dispose() {
    removeFromParent();
    canvas = nullptr;
    generator = nullptr;
    side = nullptr;
    CanvasGeneratorPool().emplace_back(this);
}

void CanvasGenerator::doOwnRender(kestrel::Render2D& render) {
    if (!generator || !canvas)
        return;
    if (kestrel::DisplayObject* stamp = canvas->generatorSymbol.get()) {
        const bool tinted = generator->edgeOnly || generator->liquidOnly;
        if (tinted)
            render.pushColor(generator->edgeOnly ? 1 : 0, generator->edgeOnly ? 1 : 0,
                             generator->edgeOnly ? 0 : 1, 1, 1);
        // The stamp is the field's one shared symbol, rendered under this view's transform instead
        // of being added as a child, so one instance serves many markers.
        stamp->render(render);
        if (tinted)
            render.popColor();
    }
    // One buffer for all views; WeightBar fills every entry before returning true, so no values
    // from another view are read.
    static std::array<double, Color::Count + 1> edges;
    if (WeightBar(*generator, edges)) {
        render.setTexture(0, render.empty_texture());
        for (size_t i = 0; i < Color::Count; ++i) {
            if (!(edges[i + 1] > edges[i]))
                continue;
            const uint32_t rgb = Color::ALL[i]->rgbValue;
            render.pushColor(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                             (rgb & 255) / 255.0, 1, 1);
            // Local +x points out of the cell, so x from -7.5 to 0 keeps the band inside, touching
            // the side.
            render.drawQuad(-CanvasGeneratorBarDepth, edges[i], 0, edges[i + 1], 0, 0, 0, 0);
            render.popColor();
        }
    }
    // A sequence that exists but is empty doesn't count; a valve alone is enough.
    const bool seeded =
        (generator->sequence && !generator->sequence->empty()) || generator->valve.has_value();
    if (seeded && canvas->generatorSeededSymbol)
        canvas->generatorSeededSymbol->render(render);
}

}  // namespace match3
