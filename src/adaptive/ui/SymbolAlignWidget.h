#pragma once
// A widget that moves its symbol's origin to an alignment point of its rectangle: (width ×
// xAlign, height × yAlign), the alignments read as fractions (0 start, 0.5 centre, 1 end).
// The symbol's scale and rotation are left alone; a change of either alignment repaints.

#include "adaptive/ui/Widget.h"

namespace kestrel {

class SymbolAlignWidget : public Widget {
public:
    DisplayObject* symbol() const { return symbol_.get(); }
    // Takes the old symbol's place among the children (none allowed) and queues a repaint.
    void setSymbol(DisplayObject* symbol);

protected:
    // Raises when an alignment value is missing.
    SymbolAlignWidget(DisplayObject* symbol, RXValuePtr xAlign, RXValuePtr yAlign);
    friend class DisplayObject;

    void repaint(double width, double height) override;

private:
    DisplayRef<DisplayObject> symbol_;
    RXValuePtr xAlign_, yAlign_;
};

}  // namespace kestrel
