#pragma once
// The interface of analytics sinks: product events and the user's properties.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"

namespace kestrel {

class IAnalytics {
public:
    // Receives what a sink reports back; no sink of this build reports anything.
    using Listener = std::function<void(const Value& report)>;

    virtual ~IAnalytics() = default;

    // Records one event; props is a record or null.
    virtual void send(const std::string& eventId, const Value& props) = 0;
    // Sets one user property.
    virtual void updateUser(const std::string& key, const Value& value) = 0;
    // Starts over with another user (none: nobody) whose properties are exactly data's
    // top-level entries.
    virtual void resetUser(const std::optional<std::string>& uid, const Record& data) = 0;
    // The sinks of this build have nothing to report, so the default ignores the listener.
    virtual void setListener(Listener listener) { (void)listener; }
    // The user properties as the sink holds them: its own record, not a copy.
    virtual std::shared_ptr<Record> getProperties() = 0;
};

}  // namespace kestrel
