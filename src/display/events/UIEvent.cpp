/*
 * Holds the state of a pooled event and converts its position on demand. Make takes an event and
 * init resets its scalar fields; clear drops references and extras before the event goes back.
 * prepareDispatch sets the target and scene position, and enterDisplayObject only marks the local
 * position stale, so it is converted at most once per node entered, and only when read. Handles
 * compare pool generations to notice that an event has been given back.
 */
#include "display/events/UIEvent.h"

#include <limits>
#include <utility>

#include "display/events/EventDispatcher.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

uint32_t ReadGeneration(const void* event) {
    return FreeList<UIEvent>::generationOf(static_cast<const UIEvent*>(event));
}

}  // namespace

bool UIEvent::IsTrustedBrowserContext = false;

UIEvent* UIEvent::Make(std::string_view type, bool chain) {
    UIEvent* event = FreeList<UIEvent>::Shared().Take();
    event->init(type, chain);
    return event;
}

void UIEvent::init(std::string_view type, bool chain) {
    type_.assign(type);
    chain_ = chain;
    canceled_ = false;
    capture_ = false;
    touchId_ = -1;
    globalX_ = 0;
    globalY_ = 0;
    localValid_ = false;
}

void UIEvent::clear() {
    target_.reset();
    currentTarget_.reset();
    if (hasExtras_) {
        extras_ = Record();
        hasExtras_ = false;
    }
}

void UIEvent::dispose() {
    clear();
    FreeList<UIEvent>::Shared().Give(this);
}

uint32_t UIEvent::generation() const {
    // The cast yields the most-derived address, and the virtual reader belongs to that same class,
    // so its static_cast back is valid.
    return generationReader()(dynamic_cast<const void*>(this));
}

UIEvent::GenerationReader UIEvent::generationReader() const {
    return &ReadGeneration;
}

void UIEvent::prepareDispatch(DisplayObject* target, double globalX, double globalY,
                              int32_t touchId) {
    target_ = DisplayObjectRef(target);
    globalX_ = globalX;
    globalY_ = globalY;
    touchId_ = touchId;
    localValid_ = false;
}

void UIEvent::enterDisplayObject(DisplayObject* node) {
    currentTarget_ = DisplayObjectRef(node);
    localValid_ = false;
}

void UIEvent::putExtra(std::string key, Value value) {
    hasExtras_ = true;
    extras_.set(std::move(key), std::move(value));
}

const Value* UIEvent::getExtra(std::string_view key) const {
    return hasExtras_ ? extras_.find(key) : nullptr;
}

void UIEvent::schedule(std::function<void()> callback) {
    EventDispatcher::Schedule(std::move(callback));
}

void UIEvent::convertLocal() const {
    if (localValid_)
        return;
    const DisplayObject* node = currentTarget_.get();
    if (!node)
        local_.setXY(globalX_, globalY_);
    else if (node->disposed())
        // A disposed node has no transform left: it has no local coordinates.
        local_.setXY(std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::quiet_NaN());
    else
        node->precomputedGlobalToLocal(globalX_, globalY_, local_);
    localValid_ = true;
}

double UIEvent::localX() const {
    convertLocal();
    return local_.x;
}

double UIEvent::localY() const {
    convertLocal();
    return local_.y;
}

// Address, generation and reader are all saved while the event is live, because get may not make a
// virtual call on an idle one.
UIEventHandle::UIEventHandle(UIEvent* event)
    : event_(event),
      object_(event ? dynamic_cast<const void*>(event) : nullptr),
      generation_(event ? event->generation() : 0),
      read_(event ? event->generationReader() : nullptr) {}

UIEvent* UIEventHandle::get() const {
    // After a return to the pool the number differs, so a handle to the old event gives null even
    // when the slot serves a new one.
    return event_ && read_(object_) == generation_ ? event_ : nullptr;
}

}  // namespace kestrel
