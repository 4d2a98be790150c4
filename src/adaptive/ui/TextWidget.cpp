/*
 * Wraps one text child that follows the widget's size; measuring borrows that same child at
 * another size.
 */
#include "adaptive/ui/TextWidget.h"

namespace kestrel {

TextWidget::TextWidget(TextStylePtr style, std::optional<std::string> defaultText)
    : text_(DisplayObject::Make<Text>(std::move(style), 1, 1, std::move(defaultText))) {
    appendChild(text_.get());
}

void TextWidget::repaint(double width, double height) {
    text_->resize(width, height);
}

void TextWidget::getTextBounds(double width, double height, AABB& bounds) {
    // Put back after measuring, so that the displayed layout does not change until the next
    // repaint.
    const double oldWidth = text_->width(), oldHeight = text_->height();
    text_->resize(width, height);
    text_->getTextBounds(bounds);
    text_->resize(oldWidth, oldHeight);
}

}  // namespace kestrel
