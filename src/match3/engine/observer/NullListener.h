#pragma once
// The observer of engines that nobody watches (bot predictions, goal icon previews): every
// report does nothing. Observers that care about a few reports derive from it.

#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

class NullListener : public IMatch3EngineListener {
public:
#define MATCH3_LISTENER_IGNORE(slot, name, role, partner, params, args) \
    void name params override {                                         \
        ignore args;                                                    \
    }
    MATCH3_LISTENER_SLOTS(MATCH3_LISTENER_IGNORE)
#undef MATCH3_LISTENER_IGNORE

private:
    template <class... T>
    static void ignore(const T&...) {}
};

}  // namespace match3
