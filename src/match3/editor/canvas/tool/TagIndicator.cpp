/*
 * Builds the icon's picture and text and ties the icon to its kind's shared tag object. The
 * constructor registers it there, tag changes then arrive through follow, and leave takes it off
 * again on dispose or destruction. The text child is also held as a raw pointer, which is cleared
 * before the base dispose runs; from then on follow does nothing and text gives an empty string.
 */
#include "match3/editor/canvas/tool/TagIndicator.h"

#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/tool/ContainerLut.h"
#include "match3/level/chip/ChipDataContainer.h"

namespace match3 {

namespace {

constexpr double PictureX = -30;
constexpr double PictureScale = 0.4;
constexpr double TextSize = 40;
constexpr double TextY = -25;

}  // namespace

TagIndicator::TagIndicator(const CanvasResources& resources, ContainerLut& lut, const Tool* tool,
                           const std::string& picture)
    : lut_(&lut), tool_(tool) {
    kestrel::DisplayObjectRef image =
        resources.display ? resources.display->create(picture) : kestrel::DisplayObject::Make();
    image->transform().setPosition(PictureX, 0);
    image->transform().setUniformScale(PictureScale);
    appendChild(image.get());
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(
        lut.type() == ChipDataContainer::TYPE_INLINE ? resources.snail_inline_style
                                                     : resources.snail_lut_style,
        TextSize, TextSize);
    text->transform().setPosition(0, TextY);
    text->setText(lut.tag());
    appendChild(text.get());
    text_ = text.get();
    // Registered last, when the text already exists for follow to change.
    lut.add(*this);
}

TagIndicator::~TagIndicator() {
    leave();
}

void TagIndicator::dispose() {
    leave();
    text_ = nullptr;
    DisplayObject::dispose();
}

// Clearing lut_ lets this run twice: after a dispose, the destructor's call finds null and removes
// nothing.
void TagIndicator::leave() {
    if (lut_)
        lut_->remove(*this);
    lut_ = nullptr;
    tool_ = nullptr;
}

void TagIndicator::follow(const std::optional<std::string>& tag) {
    if (tool_ && text_)
        text_->setText(tag);
}

std::string TagIndicator::text() const {
    return text_ ? text_->getText() : std::string();
}

}  // namespace match3
