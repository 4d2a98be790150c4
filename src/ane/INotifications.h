#pragma once
// The native extension's local notification context (Android): the whole set of planned
// notifications is handed over at once, packed as bytes with their digest.
//
// The payload: the player name, the disable-night flag (one byte, 1 or 0), the record count
// (32-bit, signed), then each record as NotificationRecord::write puts it. A text is its UTF-8
// byte length as an unsigned 16-bit number and its bytes; integers are big-endian, as the
// native half reads them.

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

    // Appends typeID, collapseID, channelID and text as texts, then beginTime, endTime,
    // deleteTime and priority and a reserved 0 as 32-bit integers: 28 bytes and the texts'.
    // A text over 65,535 bytes raises a kestrel::Error naming the field; nothing is appended
    // then.
    void write(std::vector<uint8_t>& buffer) const;
};

class INotifications {
public:
    using Logger = std::function<void(const std::string& message)>;
    // The hexadecimal digest of a byte sequence.
    using Hasher = std::function<std::string(const std::vector<uint8_t>& bytes)>;

    virtual ~INotifications() = default;
    virtual void initialize(Logger logger, Hasher hasher) = 0;
    // Sends the digest and the payload; a text the payload cannot hold raises a kestrel::Error
    // naming the record's index and the field, and nothing is sent.
    virtual void update(const std::string& playerName, bool disableNight,
                        const std::vector<NotificationRecord>& records) = 0;
    virtual void createChannel(const std::string& id) = 0;
    virtual void setActive(bool active) = 0;

    // Empties the buffer and writes the payload of the set into it.
    static void Pack(std::vector<uint8_t>& payload, const std::string& playerName,
                     bool disableNight, const std::vector<NotificationRecord>& records);
};

}  // namespace kestrel
