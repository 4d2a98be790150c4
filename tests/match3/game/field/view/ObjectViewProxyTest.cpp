/*
 * Checks a pooled view that leaves its drawing to a delegate. A proxy is taken with Make, may be
 * registered in a container that draws it under its matrix and alpha, and goes back to the pool
 * with dispose. A generation counter tells one use of the same address from the next. The wrapper
 * test puts a proxy into a display tree instead, where the wrapper's transform and alpha apply and
 * the wrapper gives the proxy back.
 */
#include "match3/game/field/view/ObjectViewProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/GameObjectView.h"
#include "match3/game/field/view/IObjectViewDelegate.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewRig.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

// Draws a 10 × 10 quad at the proxy's origin and notes each call.
class QuadDelegate : public IObjectViewDelegate {
public:
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override {
        calls.push_back({&proxy, field});
        render.drawQuad(0, 0, 10, 10, 0, 0, 1, 1);
    }
    std::vector<std::pair<ObjectViewProxy*, GameField*>> calls;
};

class ObjectViewProxyTest : public testsupport::ViewRig {
protected:
    // Destroyed before the members of ViewRig, container included, so a test gives back the
    // proxies that point to it before it ends.
    QuadDelegate delegate;
};

TEST_F(ObjectViewProxyTest, ComesBackFromThePoolInitialisedAndKeepsItsCustomID) {
    ObjectViewProxy* proxy = ObjectViewProxy::Make(&delegate, SortLayer::Chip);
    proxy->setCustomID(7);
    proxy->setVisible(false);
    proxy->setToken(&issuer.take());
    proxy->matrix().translate(5, 5);
    // Read while the proxy is live, as the base for the comparison after reuse.
    const uint32_t generation = ObjectViewProxy::GenerationOf(proxy);
    container.addView(*proxy);
    proxy->dispose();  // still registered: it leaves the container first
    EXPECT_EQ(container.viewCount(), 0u);
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the idle proxy is poisoned.
    try {
        proxy->dispose();
        FAIL() << "disposed twice";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
#endif

    ObjectViewProxy* again = ObjectViewProxy::Make(nullptr, SortLayer::Effect);
    ASSERT_EQ(again, proxy);  // the last given back is the next taken
    // Giving the proxy back and taking it again each add one. A generation remembered from the
    // first use therefore no longer matches, although the address is the same.
    EXPECT_EQ(ObjectViewProxy::GenerationOf(again), generation + 2);
    // The custom ID is the one value set above that survives the pool; visibility, token and
    // matrix are back at their defaults.
    EXPECT_EQ(again->customID(), 7);
    EXPECT_EQ(again->delegate(), nullptr);
    EXPECT_EQ(again->sortLayer(), SortLayer::Effect);
    EXPECT_EQ(again->token(), nullptr);
    EXPECT_TRUE(again->visible());
    EXPECT_TRUE(again->matrix().isElementwiseEqual(kestrel::Matrix2D::Identity));
    again->dispose();
}

TEST_F(ObjectViewProxyTest, HandsItsDrawingToTheDelegateInsideItsTransform) {
    ObjectViewProxy* proxy = ObjectViewProxy::Make(&delegate, SortLayer::Chip);
    proxy->setToken(&issuer.take());
    proxy->matrix().translate(100, 50);
    proxy->setAlpha(0.5);
    container.addView(*proxy);
    const kestrel::testsupport::Drawn drawn = frame([&] { container.render(render); });
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].first, proxy);
    ASSERT_EQ(drawn.vertices.size(), 4u);
    for (const auto& v : drawn.vertices) {
        // The 10 pixel quad starts at the translation (100, 50), so its corners lie at 100 or 110
        // and 50 or 60.
        EXPECT_TRUE(v[0] == 100 || v[0] == 110);
        EXPECT_TRUE(v[1] == 50 || v[1] == 60);
        // 0.5 * 255 = 127.5 is cut to 127, which is 0x7F in all four channels.
        EXPECT_EQ(v[4], 0x7F7F7F7Fu);  // white at half opacity, premultiplied
    }
    container.removeView(*proxy);
    proxy->dispose();
}

// The wrapper draws its view at its own place and opacity, whatever the field transform the
// view had, updates it, and gives it back when disposed.
TEST_F(ObjectViewProxyTest, AWrapperDrawsItsViewInItsOwnSpace) {
    ObjectViewProxy* proxy = ObjectViewProxy::Make(&delegate, SortLayer::Chip);
    // This offset and the alpha below must not show in the result. If the alphas were multiplied,
    // 0.25 * 0.5 would give channels of about 0x1F instead of 0x7F.
    proxy->matrix().translate(500, 500);
    proxy->setAlpha(0.25);
    proxy->prerender();
    const uint32_t generation = ObjectViewProxy::GenerationOf(proxy);

    auto root = kestrel::DisplayObject::Make<GameObjectView>();
    auto wrapper = kestrel::DisplayObject::Make<FieldObjectViewWrapper>(nullptr, proxy);
    root->appendChild(wrapper.get());
    wrapper->transform().setX(10);
    wrapper->transform().setY(20);
    wrapper->setAlpha(0.5);
    const kestrel::testsupport::Drawn drawn = frame([&] { render.render(root.get()); });
    ASSERT_EQ(drawn.vertices.size(), 4u);
    for (const auto& v : drawn.vertices) {
        EXPECT_TRUE(v[0] == 10 || v[0] == 20);
        EXPECT_TRUE(v[1] == 20 || v[1] == 30);
        EXPECT_EQ(v[4], 0x7F7F7F7Fu);
    }
    EXPECT_TRUE(wrapper->hasOwnUpdate());
    // Disposing the root reaches the wrapper as its child, and the wrapper disposes its proxy: the
    // generation rises by one. The local reference keeps the wrapper readable for the check that
    // it has let go of its view.
    root->dispose();
    EXPECT_EQ(wrapper->view(), nullptr);
    EXPECT_EQ(ObjectViewProxy::GenerationOf(proxy), generation + 1);
}

}  // namespace
}  // namespace match3
