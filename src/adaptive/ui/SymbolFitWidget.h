#pragma once
// A widget that scales its symbol uniformly so that a rectangle of the symbol's own space (its
// bounds) fits inside the widget with its proportions kept, and places it in the free space at
// the alignment fractions (0 start, 0.5 centre, 1 end). Until bounds are set the symbol is left
// as it is; a change of either alignment repaints.

#include <optional>

#include "adaptive/ui/Widget.h"
#include "math/AABB.h"

namespace kestrel {

class SymbolFitWidget : public Widget {
public:
    DisplayObject* symbol() const { return symbol_.get(); }
    // Takes the old symbol's place among the children (none allowed) and queues a repaint.
    void setSymbol(DisplayObject* symbol);
    // The rectangle to fit, in the symbol's coordinates; queues a repaint. Raises for a
    // rectangle without a finite positive width and height, which has no scale that fits it.
    void setSymbolBounds(double left, double top, double right, double bottom);

protected:
    // Raises when an alignment value is missing.
    SymbolFitWidget(DisplayObject* symbol, RXValuePtr xAlign, RXValuePtr yAlign);
    friend class DisplayObject;

    void repaint(double width, double height) override;

private:
    struct Bounds {
        double left, top, width, height;
    };
    DisplayRef<DisplayObject> symbol_;
    RXValuePtr xAlign_, yAlign_;
    std::optional<Bounds> bounds_;
};

}  // namespace kestrel
