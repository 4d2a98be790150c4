/*
 * Builds the text form of an activation event, such as "(activationevent:OmniCombo)" for
 * OmniCombo.
 */
#include "match3/engine/observer/ActivationEvent.h"

namespace match3 {

std::string ActivationEvent::toString() const {
    std::string text = "(activationevent:";
    text.append(id_).append(")");
    return text;
}

}  // namespace match3
