/*
 * Puts a clip rectangle around the inherited drawing and a bounds check before the inherited hit
 * test.
 */
#include "adaptive/ui/ClipWidget.h"

#include "display/render/Render2D.h"

namespace kestrel {

void ClipWidget::render(Render2D& render) {
    if (!hasArea())
        return;
    render.pushClipRect(0, 0, width(), height());
    Widget::render(render);
    // Pairs with the push above; without it the clip would also cut whatever is drawn next.
    render.popClipRect();
}

DisplayObject* ClipWidget::hitTest(double x, double y) {
    if (!hasArea() || !containsPoint(x, y))
        return nullptr;
    return Widget::hitTest(x, y);
}

}  // namespace kestrel
