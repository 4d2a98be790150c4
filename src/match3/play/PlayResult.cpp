/*
 * Turns a game's outcome into words; Stopped breaks out of the switch, so its name is also the
 * fallback for other values.
 */
#include "match3/play/PlayResult.h"

namespace match3 {

std::string_view PlayResult::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Stopped:
            break;
    }
    return "stopped";
}

std::string PlayResult::summary() const {
    return std::string(OutcomeName(outcome)) + " (" + reason + ")";
}

}  // namespace match3
