#pragma once
// The native extension's local notification context (Android): the whole set of planned
// notifications is handed over at once, packed as bytes with their digest.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {

// One planned notification.
struct NotificationRecord {
    std::string typeID;
    std::string collapseID;
    std::string channelID;
    std::string text;
    int32_t beginTime = 0;
    int32_t endTime = 0;
    int32_t deleteTime = 0;
    int32_t priority = 0;
};

class INotifications {
public:
    using Logger = std::function<void(const std::string& message)>;
    // The hexadecimal digest of a byte sequence.
    using Hasher = std::function<std::string(const std::vector<uint8_t>& bytes)>;

    virtual ~INotifications() = default;
    virtual void initialize(Logger logger, Hasher hasher) = 0;
    virtual void createChannel(const std::string& id) = 0;
    virtual void update(const std::string& playerName, bool disableNight,
                        const std::vector<NotificationRecord>& records) = 0;

    // The bytes update() sends: the player name, the flag (one byte, 1 or 0), the record
    // count (32-bit), then per record typeID, collapseID, channelID and text as texts,
    // beginTime, endTime, deleteTime and priority as 32-bit integers and a 32-bit 0. A text is
    // its UTF-8 byte length (32-bit) and its bytes; integers are big-endian, as the native
    // half reads them.
    static std::vector<uint8_t> Pack(const std::string& playerName, bool disableNight,
                                     const std::vector<NotificationRecord>& records);
};

}  // namespace kestrel
