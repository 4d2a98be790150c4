#pragma once
// Local notifications on the Android application: the native extension's notification
// context, made at first use with the channels "others" and "daily".

#include <memory>
#include <string>
#include <vector>

#include "ane/INotifications.h"

namespace match3 {

class Notifications {
public:
    // Initialises the context (logger, SHA-1 digest) and creates both channels.
    explicit Notifications(std::shared_ptr<kestrel::INotifications> context);

    // True exactly on the Android application.
    static bool IsAvailable();
    // The instance; null where notifications are not available. On Android it is made at the
    // first ask over the extension facade's context (none without an extension); while the
    // context fails to open there is none (a warning each time).
    static Notifications* Instance();
    // Tests: the instance from now on (null: none).
    static void SetInstanceForTesting(std::unique_ptr<Notifications> notifications);

    // The complete set of planned notifications.
    void update(const std::string& playerName, bool disableNight,
                const std::vector<kestrel::NotificationRecord>& records);

private:
    std::shared_ptr<kestrel::INotifications> context_;
};

}  // namespace match3
