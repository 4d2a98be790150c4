#pragma once
// The "wheel_scroll" event: a user-interface event carrying the host's wheel delta. Pooled
// apart from the plain events.

#include <string_view>

#include "display/events/UIEvent.h"

namespace kestrel {

class MouseWheelEvent : public UIEvent {
public:
    static constexpr std::string_view Scroll = "wheel_scroll";

    static MouseWheelEvent* Make(std::string_view type, bool chain, double delta);

    double delta() const { return delta_; }

protected:
    friend class FreeList<MouseWheelEvent>;
    MouseWheelEvent() = default;
    void dispose() override;
    GenerationReader generationReader() const override;

private:
    double delta_ = 0;
};

}  // namespace kestrel
