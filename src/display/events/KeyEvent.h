#pragma once
// The "keyboard" event: a user-interface event carrying the host's key event, with the
// system's key codes (platform/Input.h). Pooled apart from the plain events.

#include <cstdint>
#include <string_view>

#include "display/events/UIEvent.h"
#include "platform/Input.h"

namespace kestrel {

class KeyEvent : public UIEvent {
public:
    static constexpr std::string_view Keyboard = "keyboard";

    static KeyEvent* Make(std::string_view type, bool chain, const platform::KeyEvent& nativeEvent);

    uint32_t keyCode() const { return static_cast<uint32_t>(native_.keyCode); }
    bool keyDown() const { return native_.down; }
    bool keyUp() const { return !native_.down; }
    // Ctrl, Control or Command held.
    bool controlModified() const {
        return native_.ctrlKey || native_.controlKey || native_.commandKey;
    }
    bool shiftModified() const { return native_.shiftKey; }
    const platform::KeyEvent& nativeEvent() const { return native_; }

protected:
    friend class FreeList<KeyEvent>;
    KeyEvent() = default;
    void dispose() override;
    GenerationReader generationReader() const override;

private:
    platform::KeyEvent native_;
};

}  // namespace kestrel
