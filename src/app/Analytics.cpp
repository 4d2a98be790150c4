/*
 * Hands an event to the sink inside the send call itself, or logs it when no sink is set, never
 * both.
 */
#include "app/Analytics.h"

#include "log/Logger.h"

namespace kestrel {

Analytics& Analytics::Instance() {
    static Analytics instance;
    return instance;
}

void Analytics::send(const std::string& eventId, const Record& props) {
    if (sink_) {
        sink_(eventId, props);
        return;
    }
    Log.info("analytics", "Event $(event) $(props) (no analytics sink)",
             Record{{"event", eventId}, {"props", Value(props)}});
}

}  // namespace kestrel
