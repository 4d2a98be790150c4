/*
 * Checks that the content node draws nothing until it is given a view container, and then draws
 * that container's views by sort layer.
 */
#include "match3/game/field/view/GameFieldContentView.h"

#include <gtest/gtest.h>

#include <vector>

#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewRig.h"

namespace match3 {
namespace {

class GameFieldContentViewTest : public testsupport::ViewRig {
protected:
    // The numbers the content node's drawing shows, and the vertices it drew.
    std::vector<int> drawContent(size_t* vertices = nullptr) {
        // The log outlives a call, so it is emptied first to return this frame's numbers alone.
        drawLog.clear();
        kestrel::testsupport::Drawn drawn = frame([&] { content->render(render); });
        if (vertices != nullptr)
            *vertices = drawn.vertices.size();
        return drawLog;
    }

    kestrel::DisplayRef<GameFieldContentView> content =
        kestrel::DisplayObject::Make<GameFieldContentView>();
};

TEST_F(GameFieldContentViewTest, DrawsTheContainersSortedListOnceItHasOne) {
    testsupport::NumberedView& top = view(SortLayer::Overlay);
    testsupport::NumberedView& bottom = view(SortLayer::Chip);
    container.addView(top);
    container.addView(bottom);
    size_t vertices = 0;
    EXPECT_TRUE(drawContent(&vertices).empty());
    EXPECT_EQ(vertices, 0u);
    content->setViewContainer(&container);
    // The overlay view was made first and is number 0, yet it comes last because its layer lies
    // above the chip's. Two quads give the 8 vertices.
    EXPECT_EQ(drawContent(&vertices), (std::vector<int>{1, 0}));
    EXPECT_EQ(vertices, 8u);
    clearViews();
}

}  // namespace
}  // namespace match3
