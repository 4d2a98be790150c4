/*
 * Hands out one shared response for each combo and direction, creating it on first request, so
 * that the table's entries can be plain pointers.
 */
#include "match3/engine/combo/ComboResponse.h"

#include <array>
#include <memory>

#include "match3/engine/combo/Combo.h"
#include "match3/engine/error/EngineError.h"

namespace match3 {

const ComboResponse* ComboResponse::Get(const Combo& combo, bool inverse) {
    // Keyed by the combo's place in the list, one table per direction.
    static std::array<std::array<std::unique_ptr<ComboResponse>, Combo::Count>, 2> responses;
    for (size_t i = 0; i < Combo::Count; ++i) {
        if (Combo::List[i] != &combo)
            continue;
        std::unique_ptr<ComboResponse>& slot = responses[inverse ? 1 : 0][i];
        // The constructor is private, so make_unique could not call it.
        if (!slot)
            slot.reset(new ComboResponse(combo, inverse));
        return slot.get();
    }
    // Reached by a Combo object built outside the list, even with a known id, since the search
    // compares addresses.
    throw EngineInternalError("combo is not in the combo list");
}

}  // namespace match3
