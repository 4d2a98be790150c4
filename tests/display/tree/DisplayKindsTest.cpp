/*
 * Exercises specialised display nodes in small real trees: a hit area, the resize fallback, a
 * proxy that draws another node, and a state holder that reports changes. The proxy test puts a
 * colour on the shared ColorStack, runs the prerender walk before the draw walk, and lets its
 * nodes write to one log so that order and positions can be compared. Hit tests come after a
 * precompute, because they rely on the boxes it stores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/tree/InvisibleRect.h"
#include "display/tree/ProxyDisplayObject.h"
#include "display/tree/UIElement.h"
#include "error/Error.h"
#include "render/RenderDevice.h"

namespace kestrel {
namespace {

// Gives back the text of a thrown Error, or an empty string when fn returns normally, so a missing
// error fails the comparison. Other exception types pass through.
std::string Message(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Set log before a walk reaches the node, since both overrides write through it.
class Drawn : public DisplayObject {
public:
    std::vector<std::string>* log = nullptr;
    void prerender(Render2D&) override { log->push_back("prerender " + name()); }
    void doOwnRender(Render2D& render) override {
        log->push_back("draw " + name() + " x " +
                       std::to_string(int(render.getCurrentMatrix().tx)));
    }
};

TEST(DisplayKindsTest, InvisibleRectHitsItsEdgesAndResizes) {
    DisplayRef<InvisibleRect> rect = DisplayObject::Make<InvisibleRect>(10, 5);
    rect->precomputeTree();
    EXPECT_EQ(rect->hitTest(10, 5), rect.get());
    EXPECT_EQ(rect->hitTest(0, 0), rect.get());
    EXPECT_EQ(rect->hitTest(10.5, 5), nullptr);
    rect->resize(20, 5);
    // Boxes are computed again after the resize; x = 15 is beyond the old width of 10 but within
    // 20.
    rect->precomputeTree();
    EXPECT_EQ(rect->hitTest(15, 5), rect.get());
}

TEST(DisplayKindsTest, ResizeOfABaseResizableNamesTheClass) {
    struct Fixed : ResizableObject {};
    DisplayRef<Fixed> fixed = DisplayObject::Make<Fixed>();
    const std::string message = Message([&] { fixed->resize(1, 1); });
    // With start position 0, rfind can match only at the front, so this checks a prefix. The class
    // name is searched for separately because Fixed is local to a function and its full name holds
    // more in between.
    EXPECT_EQ(message.rfind("resize not implemented for kestrel::", 0), 0u) << message;
    EXPECT_NE(message.find("Fixed"), std::string::npos) << message;
}

TEST(DisplayKindsTest, ProxyDrawsItsTargetInItsOwnPlace) {
    ColorStack::Instance().clear();
    ColorStack::Instance().push(1, 1, 1, 1, 1);
    RenderDevice device;
    Render2D render(device);
    std::vector<std::string> log;
    DisplayRef<Drawn> scene = DisplayObject::Make<Drawn>();
    DisplayRef<Drawn> target = DisplayObject::Make<Drawn>();
    DisplayRef<Drawn> inner = DisplayObject::Make<Drawn>();
    for (Drawn* n : {scene.get(), target.get(), inner.get()})
        n->log = &log;
    scene->setName("scene");
    target->setName("target");
    inner->setName("inner");
    target->appendChild(inner.get());
    target->transform().setPosition(1000, 0);
    // The proxy draws the target although it is hidden, and at the proxy's 50 instead of the
    // target's 1000, so inner lands at 50 + 1 = 51.
    target->setVisible(false);
    inner->transform().setPosition(1, 0);
    DisplayRef<ProxyDisplayObject> proxy = DisplayObject::Make<ProxyDisplayObject>(target.get());
    proxy->transform().setPosition(50, 0);
    scene->appendChild(proxy.get());
    render.prerender(scene.get());
    render.render(scene.get());
    EXPECT_EQ(log, (std::vector<std::string>{"prerender inner", "draw scene x 0",
                                             "draw target x 50", "draw inner x 51"}));
    // Never hit itself; its bounds are the target's.
    scene->precomputeTree();
    EXPECT_EQ(scene->hitTest(50, 0), nullptr);
    // It does not dispose its target, and a disposed target shows nothing.
    proxy->dispose();
    EXPECT_FALSE(target->disposed());
    DisplayRef<ProxyDisplayObject> second = DisplayObject::Make<ProxyDisplayObject>(target.get());
    target->dispose();
    scene->appendChild(second.get());
    log.clear();
    render.render(scene.get());
    EXPECT_EQ(log, std::vector<std::string>{"draw scene x 0"});
    ColorStack::Instance().clear();
}

TEST(DisplayKindsTest, UIElementCallsBackOnlyOnChanges) {
    DisplayObjectRef node = DisplayObject::Make();
    int calls = 0;
    UIElement element(node.get(), [&](UIElement& e, DisplayObject& n) {
        ++calls;
        EXPECT_EQ(&n, node.get());
        EXPECT_EQ(e.displayObject(), node.get());
    });
    EXPECT_EQ(calls, 1);
    element.enableState(UIElement::STATE_HOVER);
    element.enableState(UIElement::STATE_HOVER);
    element.enableState("pressed-twice");
    element.disableState(UIElement::STATE_SELECTED);
    // One call comes from the constructor, one from hover and one from the custom state. The
    // repeated hover and the removal of a state that was not set add none.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(element.hasState("hover"));
    element.disableState("hover");
    EXPECT_FALSE(element.hasState("hover"));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Message([] { UIElement none(nullptr, [](UIElement&, DisplayObject&) {}); }),
              "UIElement needs a display object and a state callback");
}

}  // namespace
}  // namespace kestrel
