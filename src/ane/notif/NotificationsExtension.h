#pragma once
// The "notification" context, a standalone wrapper: every update writes the whole set into
// one payload buffer, kept from update to update, and sends the hasher's digest of it with
// it. The context has no "init" status.

#include <cstdint>
#include <vector>

#include "ane/INotifications.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class NotificationsExtension : public INotifications {
public:
    static constexpr const char* ContextType = "notification";

    NotificationsExtension();

    void initialize(Logger logger, Hasher hasher) override;
    // Raises a kestrel::Error before initialize, since there is no hasher then.
    void update(const std::string& playerName, bool disableNight,
                const std::vector<NotificationRecord>& records) override;
    void createChannel(const std::string& id) override;
    void setActive(bool active) override;

private:
    StandaloneContext context_;
    Hasher hasher_;
    std::vector<uint8_t> payload_;
};

}  // namespace kestrel
