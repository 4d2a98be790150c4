#pragma once
// The process-wide analytics sink: events with their properties go to the sink that the host
// session installs. Without one an event is logged (sender "analytics") instead.

#include <functional>
#include <string>

#include "data/Value.h"

namespace kestrel {

class Analytics {
public:
    using Sink = std::function<void(const std::string& eventId, const Record& props)>;

    static Analytics& Instance();

    // Replaces the sink; an empty one goes back to logging.
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void send(const std::string& eventId, const Record& props);

private:
    Sink sink_;
};

}  // namespace kestrel
