/*
 * Relays each call synchronously to the members in turn, updating its own user properties before
 * any member sees the change. A member added later is not told of properties set before it joined.
 */
#include "analytics/AnalyticsMulticast.h"

#include "error/Error.h"

namespace kestrel {

void AnalyticsMulticast::addInstance(std::shared_ptr<IAnalytics> instance) {
    // Refused here because the loops below call through each pointer unchecked.
    if (!instance)
        throw TypeError("analytics multicast: cannot add a null member");
    instances_.push_back(std::move(instance));
}

void AnalyticsMulticast::send(const std::string& eventId, const Value& props) {
    for (const auto& instance : instances_)
        instance->send(eventId, props);
}

void AnalyticsMulticast::updateUser(const std::string& key, const Value& value) {
    props_->set(key, value);
    for (const auto& instance : instances_)
        instance->updateUser(key, value);
}

void AnalyticsMulticast::resetUser(const std::optional<std::string>& uid, const Record& data) {
    props_ = std::make_shared<Record>(data);
    for (const auto& instance : instances_)
        instance->resetUser(uid, data);
}

}  // namespace kestrel
