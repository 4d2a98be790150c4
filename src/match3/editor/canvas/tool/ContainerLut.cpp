/*
 * Holds the current container type and optional tag, and passes a tag set through update on to the
 * registered indicators.
 */
#include "match3/editor/canvas/tool/ContainerLut.h"

#include <algorithm>

#include "match3/editor/canvas/tool/TagIndicator.h"

namespace match3 {

void ContainerLut::update(int32_t type, const std::optional<std::string>& tag) {
    type_ = type;
    tag_ = tag;
    // A repaint touches only the indicator's own text, never the set.
    for (TagIndicator* indicator : live_)
        indicator->follow(tag_);
}

void ContainerLut::processKeyDown(uint32_t keyCode) {
    // Codes 49 to 57 are the digit keys 1 to 9: 51 gives '0' + 3, the tag "3".
    if (keyCode >= 49 && keyCode <= 57)
        update(0, std::string(1, static_cast<char>('0' + (keyCode - 48))));
}

void ContainerLut::reset() {
    type_ = InitialType;
    tag_ = std::string(InitialTag);
}

void ContainerLut::add(TagIndicator& indicator) {
    // The pointer is not owned, so an indicator must be removed before it is destroyed.
    live_.push_back(&indicator);
}

void ContainerLut::remove(const TagIndicator& indicator) {
    live_.erase(std::remove(live_.begin(), live_.end(), &indicator), live_.end());
}

void ContainerLut::unlink(const Tool& tool) {
    for (TagIndicator* indicator : live_)
        if (indicator->tool() == &tool)
            indicator->unlink();
}

}  // namespace match3
