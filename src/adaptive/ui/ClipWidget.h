#pragma once
// A widget that draws itself and its children clipped to its rectangle and refuses hits
// outside it. While its width or height is at most 0.000001, or not yet a number, it draws
// nothing and takes no hit.

#include "adaptive/ui/Widget.h"

namespace kestrel {

class ClipWidget : public Widget {
public:
    static constexpr double MinSize = 0.000001;

    void render(Render2D& render) override;
    DisplayObject* hitTest(double x, double y) override;

protected:
    ClipWidget() = default;
    friend class DisplayObject;

private:
    bool hasArea() const { return width() > MinSize && height() > MinSize; }
};

}  // namespace kestrel
