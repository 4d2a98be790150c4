/*
 * Serialises a set of planned notifications into one big-endian byte buffer. Pack writes the
 * header, then has each record append itself through the same text and word helpers. Lengths are
 * checked before the helpers run, since these narrow without checking.
 */
#include "ane/INotifications.h"

#include <limits>

#include "error/Error.h"

namespace kestrel {

namespace {

// Negative numbers arrive as their two's complement bits; 258 becomes the bytes 0, 0, 1, 2.
void PutNotifWord(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// The length prefix keeps only the low 16 bits of the size, so callers must run CheckNotifLength
// first. A 300-byte text gets the prefix 1, 44.
void PutNotifText(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size() >> 8));
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

constexpr size_t MaxNotifText = std::numeric_limits<uint16_t>::max();

void CheckNotifLength(const std::string& text, const char* field) {
    if (text.size() > MaxNotifText)
        throw Error(std::string("notification ") + field + " is " + std::to_string(text.size()) +
                    " bytes, more than 65535");
}

}  // namespace

void NotificationRecord::write(std::vector<uint8_t>& buffer) const {
    // All four checks come before the first append, so a failing record leaves no partial bytes
    // behind.
    CheckNotifLength(typeID, "typeID");
    CheckNotifLength(collapseID, "collapseID");
    CheckNotifLength(channelID, "channelID");
    CheckNotifLength(text, "text");
    PutNotifText(buffer, typeID);
    PutNotifText(buffer, collapseID);
    PutNotifText(buffer, channelID);
    PutNotifText(buffer, text);
    for (int32_t n : {beginTime, endTime, deleteTime, priority})
        PutNotifWord(buffer, static_cast<uint32_t>(n));
    PutNotifWord(buffer, 0);
}

void INotifications::Pack(std::vector<uint8_t>& payload, const std::string& playerName,
                          bool disableNight, const std::vector<NotificationRecord>& records) {
    payload.clear();
    if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw Error("too many notifications: " + std::to_string(records.size()));
    CheckNotifLength(playerName, "player name");
    // One allocation for the whole payload (at most, since the buffer is kept).
    size_t total = 7 + playerName.size();
    // The header's 7 is a 2-byte name length, the flag and a 4-byte count; a record's 28 is four
    // 2-byte lengths and five 4-byte integers.
    for (const NotificationRecord& r : records)
        total += 28 + r.typeID.size() + r.collapseID.size() + r.channelID.size() + r.text.size();
    payload.reserve(total);
    PutNotifText(payload, playerName);
    payload.push_back(disableNight ? 1 : 0);
    PutNotifWord(payload, static_cast<uint32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        try {
            records[i].write(payload);
        } catch (const Error& e) {
            // Adds the index to the field's message. The payload then still holds the header and
            // the earlier records, so it must not be used after a throw.
            throw Error("notification record " + std::to_string(i) + ": " + e.what());
        }
    }
}

}  // namespace kestrel
