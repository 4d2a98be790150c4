/*
 * Builds the text form of a chip event, such as "(chipevent:feed)" for Feed.
 */
#include "match3/engine/observer/ChipEvent.h"

namespace match3 {

std::string ChipEvent::toString() const {
    std::string text = "(chipevent:";
    text.append(id_).append(")");
    return text;
}

}  // namespace match3
