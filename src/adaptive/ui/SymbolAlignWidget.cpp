/*
 * Places the symbol's origin at a fraction of the widget's size, recomputed at each repaint that a
 * new symbol, size or alignment queues.
 */
#include "adaptive/ui/SymbolAlignWidget.h"

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/ui/SymbolAlignment.h"
#include "adaptive/ui/SymbolSlot.h"

namespace kestrel {

SymbolAlignWidget::SymbolAlignWidget(DisplayObject* symbol, RXValuePtr xAlign, RXValuePtr yAlign)
    : xAlign_(SymbolAlignment::Listened(this, std::move(xAlign), "SymbolAlignWidget")),
      yAlign_(SymbolAlignment::Listened(this, std::move(yAlign), "SymbolAlignWidget")) {
    setSymbol(symbol);
}

void SymbolAlignWidget::setSymbol(DisplayObject* symbol) {
    // Held across the assignment so that Replace can still read the old symbol's place.
    const DisplayObjectRef old = symbol_;
    symbol_ = symbol;
    SymbolSlot::Replace(*this, old.get(), symbol);
    queueRepaint();
}

void SymbolAlignWidget::repaint(double width, double height) {
    // A width of 200 with an alignment of 0.5 gives x = 100.
    const double x = width * DynamicValue::ToNumber(xAlign_->getValue());
    const double y = height * DynamicValue::ToNumber(yAlign_->getValue());
    if (symbol_)
        symbol_->transform().setPosition(x, y);
}

}  // namespace kestrel
