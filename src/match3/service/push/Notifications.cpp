#include "match3/service/push/Notifications.h"

#include "app/Platform.h"
#include "crypto/SHA1.h"
#include "log/Logger.h"

namespace match3 {

namespace {
struct Installed {
    std::unique_ptr<Notifications> notifications;
};
Installed& State() {
    static Installed installed;
    return installed;
}
}  // namespace

Notifications::Notifications(std::shared_ptr<kestrel::INotifications> context)
    : context_(std::move(context)) {
    context_->initialize(
        [](const std::string& message) {
            kestrel::Log.trace("android-support", "Android support ANE: $(message)",
                               kestrel::Record{{"message", message}});
        },
        [](const std::vector<uint8_t>& bytes) {
            return kestrel::SHA1::hexDigest(std::span<const uint8_t>(bytes));
        });
    context_->createChannel("others");
    context_->createChannel("daily");
}

bool Notifications::IsAvailable() {
    return kestrel::Platform::Current().isAndroid();
}

Notifications* Notifications::Instance() {
    // No native extension is linked into this build: Android has no context either.
    return State().notifications.get();
}

void Notifications::SetInstanceForTesting(std::unique_ptr<Notifications> notifications) {
    State().notifications = std::move(notifications);
}

void Notifications::update(const std::string& playerName, bool disableNight,
                           const std::vector<kestrel::NotificationRecord>& records) {
    context_->update(playerName, disableNight, records);
}

}  // namespace match3
