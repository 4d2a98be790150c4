/*
 * Draws a padlock as coloured squares straight from its coordinates, with no inner symbols. Make
 * joins the layer and stores the padlock; each drawing then asks the canvas for the selection and
 * the padlock for its cells, so changes to either show at the next drawing. Dispose forgets both
 * and returns the view to its free list.
 */
#include "match3/editor/canvas/objects/CanvasPadlock.h"

#include <vector>

#include "display/render/Render2D.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Coord.h"
#include "match3/level/padlock/Padlock.h"

namespace match3 {

CanvasObject::Pool<CanvasPadlock>& CanvasPadlock::Cache() {
    static Pool<CanvasPadlock>* pool = new Pool<CanvasPadlock>();
    return *pool;
}

size_t CanvasPadlock::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasPadlock::layer() const {
    return CanvasLayer::Padlock;
}

kestrel::DisplayRef<CanvasPadlock> CanvasPadlock::Make(CanvasField& field, Padlock& padlock) {
    kestrel::DisplayRef<CanvasPadlock> view = Cache().take();
    view->initializeObject(field);
    view->reload(padlock);
    return view;
}

void CanvasPadlock::reload(Padlock& shown) {
    padlock = &shown;
    selected = false;
}

void CanvasPadlock::doOwnRender(kestrel::Render2D& render) {
    if (!padlock || !canvas)
        return;
    // Shared by every padlock view: drawing makes no lists of its own.
    static std::vector<const Coord*> scratch;
    // Compared by address, and overwrites whatever reload left in the field.
    selected = canvas->getSelectedPadlock() == padlock;
    render.setTexture(0, render.empty_texture());
    if (selected)
        render.pushColor(0.4, 1, 0.4, 0.5, 1);
    else
        render.pushColor(0.5, 0.5, 1, 0.3, 1);
    for (const Coord* coord : padlock->getCoords(scratch)) {
        // Cells are 50 units wide: column 3, row 2 covers x 150 to 200 and y 100 to 150.
        const double x = coord->column * 50.0, y = coord->row * 50.0;
        render.drawQuad(x, y, x + 50, y + 50, 0, 0, 0, 0);
    }
    // Balances the single push above; the early return comes before that push.
    render.popColor();
}

void CanvasPadlock::deinitialize() {
    padlock = nullptr;
    selected = false;
    CanvasObject::deinitialize();
}

void CanvasPadlock::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
