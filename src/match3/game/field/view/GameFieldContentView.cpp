#include "match3/game/field/view/GameFieldContentView.h"

#include "match3/game/field/view/ViewContainer.h"

namespace match3 {

void GameFieldContentView::doOwnRender(kestrel::Render2D& render) {
    if (container_ != nullptr)
        container_->render(render);
}

}  // namespace match3
