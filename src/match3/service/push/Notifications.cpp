/*
 * Owns the single object through which planned notifications reach the extension's Android
 * context. The constructor prepares the context, Instance() builds the object on demand, and
 * update() forwards a set unchanged. Only a successful build is stored, so a missing or failing
 * context is asked for again at the next call.
 */
#include "match3/service/push/Notifications.h"

#include "ane/TessaroANE.h"
#include "app/Platform.h"
#include "crypto/SHA1.h"
#include "error/Error.h"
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

// The context must not be null, as it is used at once without a check; Instance() tests it before
// constructing.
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
    std::unique_ptr<Notifications>& installed = State().notifications;
    // Made at the first ask on Android, over the extension's context; without an extension
    // the facade gives none.
    if (!installed && IsAvailable()) {
        // The try covers the constructor too: if initialising or creating a channel throws,
        // nothing is stored and no half-prepared object remains.
        try {
            if (std::shared_ptr<kestrel::INotifications> context =
                    kestrel::TessaroANE::Instance().getNotifications())
                installed = std::make_unique<Notifications>(std::move(context));
        } catch (...) {
            // None this time; the next ask tries to open the context again.
            kestrel::Log.warning("notifications",
                                 "The notification context cannot be opened: $(error)",
                                 kestrel::Record{{"error", kestrel::CurrentErrorText()}});
        }
    }
    // The object stays owned here, and SetInstanceForTesting() destroys it, so ask again instead
    // of keeping the pointer. An instance set that way is returned off Android as well.
    return installed.get();
}

void Notifications::SetInstanceForTesting(std::unique_ptr<Notifications> notifications) {
    State().notifications = std::move(notifications);
}

void Notifications::update(const std::string& playerName, bool disableNight,
                           const std::vector<kestrel::NotificationRecord>& records) {
    context_->update(playerName, disableNight, records);
}

}  // namespace match3
