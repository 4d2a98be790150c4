#pragma once
// A widget that resizes its symbol to the widget's size at every repaint; the symbol's
// transform is left alone.

#include "adaptive/ui/Widget.h"
#include "display/tree/ResizableObject.h"

namespace kestrel {

class SymbolFillWidget : public Widget {
public:
    ResizableObject* symbol() const { return symbol_.get(); }
    // Takes the old symbol's place among the children (none allowed) and queues a repaint.
    void setSymbol(ResizableObject* symbol);

protected:
    explicit SymbolFillWidget(ResizableObject* symbol);
    friend class DisplayObject;

    void repaint(double width, double height) override;

private:
    DisplayRef<ResizableObject> symbol_;
};

}  // namespace kestrel
