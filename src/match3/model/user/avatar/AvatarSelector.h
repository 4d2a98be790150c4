#pragma once
// The widget on which the player picks an avatar: a wrapping horizontal carousel of discs, the
// choice in the middle at full size, its neighbours smaller and fading toward both edges. A
// finger drags it, a fling throws it, a tap on a neighbour brings that one to the middle, and
// when no finger holds it the carousel glides to a whole slot.
//
// Only (side + 1) × 2 + 1 discs exist however many choices there are; each refresh links the
// choices around the middle to them. Before the first layout nothing is linked, loaded or
// drawn; the layout then links and places the discs as at the current scroll (0 until a finger
// moves it), so choices added before it load only once they are shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "adaptive/ui/Widget.h"
#include "display/tree/EventListener.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarSelectorSlot.h"

namespace kestrel {
class UIEvent;
}

namespace match3 {

class AvatarSelector : public kestrel::Widget {
public:
    // Slots per unit of finger movement (250 units a slot).
    static constexpr double ScrollSpeed = 0.004;
    // The largest travel, in units, that is still a tap.
    static constexpr double TapThreshold = 20;
    static constexpr double IntertiaCoeff = 1.35;
    // The share of the inertia left after a second of holding.
    static constexpr double InertiaDampFactor = 0.02;
    // The share of the distance to the target covered per second of gliding, and the constant
    // speed in slots per second added to it.
    static constexpr double TravelMul = 0.99;
    static constexpr double TravelAdd = 0.3;
    static constexpr double MinScale = 0.4;

    // round(x) of the carousel: halves go up.
    static double Round(double x);

    // Appends a choice; the selector owns the icon (may be none) from now on. Raises
    // "invalid_ava_id" for a malformed avatar id, adding nothing.
    void add(std::string_view id, std::string_view avatar, bool needsBitmap,
             kestrel::DisplayObjectRef icon = {});
    // Puts the carousel at 0, on the choice of this id and avatar: moved first when it exists,
    // else inserted first (an empty id inserts nothing).
    void start(std::string_view id, std::string_view avatar);
    // The choice in the middle now; null with no choices.
    AvatarSelectorSlot* getCurrent() const;
    bool isReady() const;

    int32_t count() const { return static_cast<int32_t>(discs_.size()); }
    AvatarObject* disc(int32_t k) const { return discs_[k].get(); }
    const std::vector<AvatarSelectorSlotPtr>& slots() const { return slots_; }
    double scroll() const { return scroll_; }
    double targetScroll() const { return target_; }
    double inertia() const { return inertia_; }
    double travel() const { return travel_; }
    bool touchCaptured() const { return touchId_ != -1; }

    void dispose() override;
    void doOwnUpdate(double dt) override;
    void render(kestrel::Render2D& render) override;
    bool doOwnHitTest(double x, double y) override { return containsPoint(x, y); }
    void updateOwnAABB(kestrel::AABB& box) override { extendByRect(box); }

protected:
    // side: neighbours on each side of the middle (at least 0); size: every disc's radius.
    AvatarSelector(Avatars& avatars, int32_t side, double size);
    ~AvatarSelector() override;
    friend class kestrel::DisplayObject;

    void repaint(double width, double height) override;

private:
    bool laidOut() const;
    size_t wrap(double index) const;
    void refresh();
    void onTouchBegin(kestrel::UIEvent& event);
    void onRootTouch(kestrel::UIEvent& event);
    void releaseTouch();
    double localX(const kestrel::UIEvent& event) const;

    Avatars& avatars_;
    std::vector<kestrel::DisplayRef<AvatarObject>> discs_;
    std::vector<AvatarSelectorSlotPtr> slots_;
    // The slots the last refresh linked, and those the current one links.
    std::vector<AvatarSelectorSlot*> window_;
    std::vector<AvatarSelectorSlot*> newWindow_;
    double scroll_ = 0;
    double target_ = 0;
    int32_t touchId_ = -1;
    kestrel::DisplayObjectRef touchRoot_;
    std::optional<double> tapTarget_;
    double touchX_ = 0;
    double travel_ = 0;
    double inertia_ = 0;
    kestrel::EventListenerPtr beginListener_;
    kestrel::EventListenerPtr rootListener_;
};

}  // namespace match3
