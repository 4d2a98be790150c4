/*
 * Keeps one resizable child at the widget's size: setSymbol swaps the child and queues a repaint,
 * which passes the size on or does nothing without a symbol.
 */
#include "adaptive/ui/SymbolFillWidget.h"

#include "adaptive/ui/SymbolSlot.h"

namespace kestrel {

SymbolFillWidget::SymbolFillWidget(ResizableObject* symbol) {
    setSymbol(symbol);
}

void SymbolFillWidget::setSymbol(ResizableObject* symbol) {
    const DisplayRef<ResizableObject> old = symbol_;
    symbol_ = symbol;
    SymbolSlot::Replace(*this, old.get(), symbol);
    queueRepaint();
}

void SymbolFillWidget::repaint(double width, double height) {
    if (symbol_)
        symbol_->resize(width, height);
}

}  // namespace kestrel
