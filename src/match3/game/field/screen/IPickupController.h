#pragma once
// Where the field sends what the player collects on the board (score, goal pieces) to fly to
// the screen's counters: the match screen's score bars, a padlock's task icon or a drill. The
// match screen's controller answers with flights of its pickup layer; this default, for a field
// without a match screen, lands at once: the count arrives in the same call and no flight is
// made.

#include <cstdint>
#include <string>

#include "match3/game/field/pickup/PickupInstance.h"

namespace match3 {

class IPickupController {
public:
    virtual ~IPickupController() = default;
    // A pickup of the request (an empty id asks for an instant score); answers the flying
    // pickup, or null when the score was applied at once.
    virtual PickupInstance* pickup(const PickupInstance::Request& request) {
        landed(request.id, request.score);
        return nullptr;
    }
    virtual void landed(const std::string& /*kind*/, int32_t /*count*/) {}
};

}  // namespace match3
