#include "display/scene/ControllerSceneInput.h"

#include <limits>

#include "display/events/EventDispatcher.h"
#include "display/events/KeyEvent.h"
#include "display/events/MouseWheelEvent.h"
#include "display/scene/KeyboardWalk.h"
#include "display/scene/Scene.h"

namespace kestrel {

namespace {

// The sender's reference for the life of the scope.
struct Held {
    explicit Held(UIEvent* e) : event(e) { event->addRef(); }
    ~Held() { event->removeRef(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    UIEvent* event;
};

}  // namespace

void ControllerSceneInput::send(int32_t id, UIEvent* event) {
    const Held held(event);
    controller_.sendEvent(id, event);
}

bool ControllerSceneInput::wheel(int32_t id, double delta) {
    // Held across the pass, so that the cancel can be read after the dispatch.
    const Held held(MouseWheelEvent::Make(MouseWheelEvent::Scroll, true, delta));
    controller_.sendEvent(id, held.event);
    controller_.process();
    return held.event->canceled();
}

void ControllerSceneInput::rightButton(int32_t id, bool down) {
    send(id, UIEvent::Make(down ? UIEvent::RightButtonDown : UIEvent::RightButtonUp, true));
}

void ControllerSceneInput::setTrusted(bool trusted) {
    UIEvent::IsTrustedBrowserContext = trusted;
}

bool ControllerSceneInput::dispatchKey(Scene& scene, const platform::KeyEvent& key) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    KeyEvent* event = KeyEvent::Make(KeyEvent::Keyboard, false, key);
    const Held held(event);
    const EventDispatcherPtr dispatcher(EventDispatcher::Take());
    // Every keyboard-listening node hears the key, whether or not one cancels it.
    KeyboardWalk::Visit(scene, [&](DisplayObject& node) {
        event->prepareDispatch(&node, NaN, NaN, -1);
        dispatcher->dispatch(*event, &node);
    });
    return event->canceled();
}

}  // namespace kestrel
