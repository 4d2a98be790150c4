#include "ane/INotifications.h"

#include <limits>
#include <stdexcept>

namespace kestrel {

namespace {

void PutInt(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutText(std::vector<uint8_t>& out, const std::string& text, const char* what) {
    if (text.size() > std::numeric_limits<int32_t>::max())
        throw std::length_error(std::string("notification ") + what + " is too long");
    PutInt(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> INotifications::Pack(const std::string& playerName, bool disableNight,
                                          const std::vector<NotificationRecord>& records) {
    if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("too many notifications");
    std::vector<uint8_t> out;
    PutText(out, playerName, "player name");
    out.push_back(disableNight ? 1 : 0);
    PutInt(out, static_cast<uint32_t>(records.size()));
    for (const NotificationRecord& r : records) {
        PutText(out, r.typeID, "typeID");
        PutText(out, r.collapseID, "collapseID");
        PutText(out, r.channelID, "channelID");
        PutText(out, r.text, "text");
        for (int32_t n : {r.beginTime, r.endTime, r.deleteTime, r.priority})
            PutInt(out, static_cast<uint32_t>(n));
        PutInt(out, 0);
    }
    return out;
}

}  // namespace kestrel
