#pragma once
// A user-interface event delivered through the display tree. Pooled and reference counted: Make
// hands out an event with no references, every holder (a sender, an input record, the
// controller's queue, a listener keeping it past its call) takes one, and the last removeRef
// clears the target, current target and extras and gives the event back to its class's pool.
// A holder that may outlive its reference keeps a UIEventHandle, which tells whether the
// event it saw is still that event.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "display/tree/DisplayObject.h"
#include "math/Point2D.h"
#include "utils/RefCount.h"

namespace kestrel {

template <class T>
class FreeList;

class UIEvent : public RefCount {
public:
    static constexpr std::string_view TouchBegin = "touch_begin";
    static constexpr std::string_view TouchEnd = "touch_end";
    static constexpr std::string_view TouchCancel = "touch_cancel";
    static constexpr std::string_view TouchMove = "touch_move";
    static constexpr std::string_view TouchMovePassive = "touch_move_passive";
    static constexpr std::string_view TouchChange = "touch_change";
    static constexpr std::string_view TouchChangePassive = "touch_change_passive";
    static constexpr std::string_view TouchLeave = "touch_leave";
    static constexpr std::string_view TouchLeavePassive = "touch_leave_passive";
    static constexpr std::string_view TouchEnter = "touch_enter";
    static constexpr std::string_view TouchEnterPassive = "touch_enter_passive";
    // Never fired: listeners of this type receive every event delivered at their node.
    static constexpr std::string_view Touch = "touch";
    static constexpr std::string_view RightButtonDown = "rmb_down";
    static constexpr std::string_view RightButtonUp = "rmb_up";

    // Set by the frame driver while a press or release is handled.
    static bool IsTrustedBrowserContext;

    // An event from the pool: not canceled, no extras, no target, no references.
    static UIEvent* Make(std::string_view type, bool chain);

    void prepareDispatch(DisplayObject* target, double globalX, double globalY, int32_t touchId);
    // Makes node the current target; the local position is converted again on its next read.
    void enterDisplayObject(DisplayObject* node);
    void cancel() { canceled_ = true; }
    void putExtra(std::string key, Value value);
    // The extra, or null when it was never put.
    const Value* getExtra(std::string_view key) const;
    // Runs callback after the delivery under way (EventDispatcher::Schedule).
    static void schedule(std::function<void()> callback);

    const std::string& type() const { return type_; }
    bool chain() const { return chain_; }
    bool canceled() const { return canceled_; }
    bool capture() const { return capture_; }
    void setCapture(bool value) { capture_ = value; }
    DisplayObject* target() const { return target_.get(); }
    DisplayObject* currentTarget() const { return currentTarget_.get(); }
    int32_t touchId() const { return touchId_; }
    double globalX() const { return globalX_; }
    double globalY() const { return globalY_; }
    // The position in the current target's coordinates: scene coordinates without one, NaN
    // when it is disposed.
    double localX() const;
    double localY() const;

    // The pool generation of a live event: odd, and different after every return to the pool.
    virtual uint32_t generation() const;

protected:
    friend class FreeList<UIEvent>;
    friend class UIEventHandle;
    // Takes the event's most-derived address: an idle event's memory may not be read (it is
    // poisoned in sanitizer builds), not even for a checked cast to its class.
    using GenerationReader = uint32_t (*)(const void*);

    UIEvent() = default;
    // Sets the fields Make gives every event.
    void init(std::string_view type, bool chain);
    // Forgets target, current target and extras.
    void clear();
    void dispose() override;
    // Reads the generation of an event of this class from its pool, even while it is idle.
    virtual GenerationReader generationReader() const;

private:
    void convertLocal() const;

    std::string type_;
    bool chain_ = false;
    bool canceled_ = false;
    bool capture_ = false;
    DisplayObjectRef target_;
    DisplayObjectRef currentTarget_;
    int32_t touchId_ = -1;
    double globalX_ = 0;
    double globalY_ = 0;
    mutable bool localValid_ = false;
    mutable Point2D local_;
    bool hasExtras_ = false;
    Record extras_;
};

// What a holder without a reference keeps of an event: the event while it has not gone back to
// its pool since, null afterwards. Reads only the pool's slot header, never the event itself.
class UIEventHandle {
public:
    UIEventHandle() = default;
    explicit UIEventHandle(UIEvent* event);
    UIEvent* get() const;

private:
    UIEvent* event_ = nullptr;
    const void* object_ = nullptr;
    uint32_t generation_ = 0;
    UIEvent::GenerationReader read_ = nullptr;
};

}  // namespace kestrel
