/*
 * Passes analytics calls to the page through Tell, which turns a std::exception from the page into
 * at most one warning per function name.
 */
#include "match3/service/jsapi/AnalyticsJS.h"

#include "log/Logger.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;

void AnalyticsJS::Tell(JSApi& api, const std::string& name, const kestrel::ValueArray& args,
                       std::set<std::string>& refused) {
    try {
        if (auto late = api.invoke(name, args).objectAs<kestrel::Promise>())
            late->suppress();
    } catch (const std::exception& e) {
        if (refused.insert(name).second)
            kestrel::Log.warning("analytics",
                                 "The page refused $(name), its events are dropped: $(err)",
                                 Record{{"name", name}, {"err", e.what()}});
    }
}

void AnalyticsJS::send(const std::string& eventId, const Value& props) {
    Tell(api_, "analytics_send", {eventId, props}, refused_);
}

void AnalyticsJS::updateUser(const std::string& key, const Value& value) {
    Tell(api_, "analytics_update_user", {key, value}, refused_);
    // Tell lets no std::exception from the page out, so the local copy is updated even when the
    // page refused.
    props_->set(key, value);
}

void AnalyticsJS::resetUser(const std::optional<std::string>& uid, const Record& data) {
    Tell(api_, "analytics_reset_user", {uid ? Value(*uid) : Value(nullptr), Value(data)}, refused_);
    // A new record, not a cleared one: whoever got the old one from getProperties keeps the old
    // values.
    props_ = std::make_shared<Record>(data);
}

}  // namespace match3
