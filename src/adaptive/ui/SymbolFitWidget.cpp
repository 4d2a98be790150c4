/*
 * Fits a given rectangle of the symbol's space into the widget with one scale and an aligned
 * offset. Setters only store their input and queue a repaint, where scale and position are
 * computed together.
 */
#include "adaptive/ui/SymbolFitWidget.h"

#include <algorithm>
#include <cmath>

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/ui/SymbolAlignment.h"
#include "adaptive/ui/SymbolSlot.h"
#include "data/NumberText.h"
#include "error/Error.h"

namespace kestrel {

SymbolFitWidget::SymbolFitWidget(DisplayObject* symbol, RXValuePtr xAlign, RXValuePtr yAlign)
    : xAlign_(SymbolAlignment::Listened(this, std::move(xAlign), "SymbolFitWidget")),
      yAlign_(SymbolAlignment::Listened(this, std::move(yAlign), "SymbolFitWidget")) {
    setSymbol(symbol);
}

void SymbolFitWidget::setSymbol(DisplayObject* symbol) {
    const DisplayObjectRef old = symbol_;
    symbol_ = symbol;
    SymbolSlot::Replace(*this, old.get(), symbol);
    queueRepaint();
}

void SymbolFitWidget::setSymbolBounds(double left, double top, double right, double bottom) {
    const double width = right - left, height = bottom - top;
    // Written as a negated test so that a bound that is not a number fails too; repaint divides by
    // both sizes and relies on this.
    if (!(std::isfinite(width) && width > 0 && std::isfinite(height) && height > 0))
        throw Error("symbol bounds need a finite positive width and height: left " +
                    NumberText::format(left) + ", top " + NumberText::format(top) + ", right " +
                    NumberText::format(right) + ", bottom " + NumberText::format(bottom));
    bounds_ = Bounds{left, top, width, height};
    queueRepaint();
}

void SymbolFitWidget::repaint(double width, double height) {
    const double xAlign = DynamicValue::ToNumber(xAlign_->getValue());
    const double yAlign = DynamicValue::ToNumber(yAlign_->getValue());
    if (!symbol_ || !bounds_)
        return;
    const Bounds& b = *bounds_;
    // The tighter axis decides: bounds of 50 × 50 in a widget of 200 × 100 give min(4, 2) = 2.
    const double s = std::min(width / b.width, height / b.height);
    Transform2D& t = symbol_->transform();
    t.setUniformScale(s);
    // The free space is shared out by the alignment, then the scaled bounds origin is taken off.
    // In that example with xAlign 0.5 and left 10, x = (200 - 100) × 0.5 - 20 = 30, which puts the
    // bounds' left edge at 50.
    t.setPosition((width - s * b.width) * xAlign - b.left * s,
                  (height - s * b.height) * yAlign - b.top * s);
}

}  // namespace kestrel
