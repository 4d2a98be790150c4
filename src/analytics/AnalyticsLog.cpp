/*
 * Each user change is logged first and then stored in the record that getProperties hands out,
 * while events are logged but not kept.
 */
#include "analytics/AnalyticsLog.h"

#include "log/Logger.h"

namespace kestrel {

namespace {
constexpr const char* kSender = "analytics";
}

void AnalyticsLog::send(const std::string& eventId, const Value& props) {
    Log.info(kSender, "Event $(event) $(props) (no analytics sink)",
             Record{{"event", eventId}, {"props", props}});
}

void AnalyticsLog::updateUser(const std::string& key, const Value& value) {
    Log.info(kSender, "User property $(key) = $(value) (no analytics sink)",
             Record{{"key", key}, {"value", value}});
    props_->set(key, value);
}

void AnalyticsLog::resetUser(const std::optional<std::string>& uid, const Record& data) {
    Log.info(kSender, "User reset to $(uid) $(data) (no analytics sink)",
             Record{{"uid", uid ? Value(*uid) : Value(nullptr)}, {"data", Value(data)}});
    // A fresh record replaces the old one, so a holder of an earlier getProperties result keeps
    // the previous user's entries.
    props_ = std::make_shared<Record>(data);
}

}  // namespace kestrel
