/*
 * Packs the notification set into bytes and sends them with a digest made by the function that
 * initialize supplied, so initialize has to come before update. The other calls forward their
 * argument unchanged, and the status handler declines each status.
 */
#include "ane/notif/NotificationsExtension.h"

#include "error/Error.h"

namespace kestrel {

NotificationsExtension::NotificationsExtension()
    : context_(ContextType, [](const std::string&, const std::string&) { return false; }) {}

void NotificationsExtension::initialize(Logger logger, Hasher hasher) {
    hasher_ = std::move(hasher);
    context_.setLogger(std::move(logger));
    context_.call("initialize");
}

void NotificationsExtension::update(const std::string& playerName, bool disableNight,
                                    const std::vector<NotificationRecord>& records) {
    if (!hasher_)
        throw Error("notification update before initialize: no hasher");
    // Packing comes first because the digest has to cover exactly the bytes that are sent; nothing
    // may change payload_ between here and the native call.
    Pack(payload_, playerName, disableNight, records);
    const std::string digest = hasher_(payload_);
    context_.call("update", {digest, platform::NativeValue::Bytes(payload_)});
}

void NotificationsExtension::createChannel(const std::string& id) {
    context_.call("create_channel", {id});
}

void NotificationsExtension::setActive(bool active) {
    context_.call("set_active", {active});
}

}  // namespace kestrel
