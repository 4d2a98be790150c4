/*
 * Draws a field's content, bracketing the whole subtree draw with one clip push and pop when
 * clipping is on, so that the container's views and the child nodes are cut alike.
 */
#include "match3/game/field/view/GameFieldContentView.h"

#include "display/render/Render2D.h"
#include "match3/game/field/view/ViewContainer.h"

namespace match3 {

void GameFieldContentView::render(kestrel::Render2D& render) {
    if (!clipping_) {
        DisplayObject::render(render);
        return;
    }
    render.pushClipRect(clipRect_.left(), clipRect_.top(), clipRect_.right(), clipRect_.bottom());
    DisplayObject::render(render);
    render.popClipRect();
}

void GameFieldContentView::doOwnRender(kestrel::Render2D& render) {
    if (container_ != nullptr)
        container_->render(render);
}

}  // namespace match3
