#pragma once
// A widget that shows its content node through a window along one axis and lets a finger or
// the wheel move it. Its block gives the window; a second block, the content block, gives the
// content's length. The physics are a Scroller's; the window is published as two reactive
// values after every update and every call that moves or resizes it.
//
// Touches: a press anywhere inside (after the nodes inside have seen it) is captured unless a
// control inside has claimed it along the widget's axis; the scroll starts once a finger has
// moved SCROLL_THRESHOLD units along a scrolled axis, or any distance after SCROLL_DELAY
// seconds, and then the nodes inside lose the touch. The widget claims the presses it takes.

#include <cstdint>
#include <map>
#include <memory>

#include "adaptive/ui/Scroller.h"
#include "adaptive/ui/Widget.h"
#include "display/tree/EventListener.h"
#include "math/Matrix2D.h"

namespace kestrel {

class IScrollCallback;
class UIEvent;

class ScrollingWidget : public Widget {
public:
    static constexpr int32_t SCROLL_HORIZONTAL = 1;
    static constexpr int32_t SCROLL_VERTICAL = 2;
    static constexpr double SCROLL_THRESHOLD = 20;
    static constexpr double SCROLL_DELAY = 0.4;
    static constexpr double PIXELS_PER_SCROLL = 300;

    DisplayObject* content() const { return content_.get(); }
    Scroller& scroller() { return scroller_; }
    int32_t flags() const { return flags_; }

    // The content end follows the block's content width (horizontal) or content height.
    void assignContentBlock(LayoutBlockPtr block);
    void scrollTo(double offset);
    void setScroll(double offset);
    void setContentAlign(double align);
    // Forgets every captured touch, releases the capture and ends the scroll; the content
    // coasts on with the gesture's velocity.
    void breakScrolling();
    RXValuePtr getScrollBegin() const { return windowBegin_; }
    RXValuePtr getScrollEnd() const { return windowEnd_; }
    void setScrollCallback(std::shared_ptr<IScrollCallback> callback);

    bool scrollStarted() const { return started_; }
    size_t capturedTouches() const { return touches_.size(); }
    DisplayObject* listenedRoot() const { return root_.get(); }

    void dispose() override;
    void onValueInvalidated(IRXValue* value, RXChain& chain) override;
    void doOwnUpdate(double dt) override;
    void render(Render2D& render) override;
    void updateOwnAABB(AABB& box) override { extendByRect(box); }
    bool doOwnHitTest(double x, double y) override { return containsPoint(x, y); }

protected:
    explicit ScrollingWidget(int32_t flags);
    ~ScrollingWidget() override;
    friend class DisplayObject;

    void repaint(double width, double height) override;

private:
    struct Touch {
        double x, y;    // reference position, widget-local
        double tx, ty;  // latest position
        Matrix2D inverse;
    };

    bool horizontal() const { return (flags_ & SCROLL_HORIZONTAL) != 0; }
    void onTouch(UIEvent& event);
    void onRootTouch(UIEvent& event);
    void beginTouch(UIEvent& event);
    void moveTouch(UIEvent& event, Touch& touch);
    void endScroll();
    void unlistenRoot();
    void bringSizesUpToDate();
    void publishWindow();
    void shiftContent();

    int32_t flags_;
    DisplayObjectRef content_;
    Scroller scroller_;
    std::shared_ptr<RXVariable> contentBegin_ = std::make_shared<RXVariable>(0);
    std::shared_ptr<RXProxy> contentEnd_ = std::make_shared<RXProxy>();
    std::shared_ptr<RXVariable> windowBegin_ = std::make_shared<RXVariable>(0);
    std::shared_ptr<RXVariable> windowEnd_ = std::make_shared<RXVariable>(0);
    std::map<int32_t, Touch> touches_;
    bool started_ = false;
    double captureTime_ = 0;
    DisplayObjectRef root_;
    EventListenerPtr touchListener_;
    EventListenerPtr rootListener_;
    bool sizesStale_ = false;
    bool staleLogged_ = false;
};

}  // namespace kestrel
