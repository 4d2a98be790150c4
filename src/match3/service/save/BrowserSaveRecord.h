#pragma once
// One record text of a page save slot: the Base64 form of the compact sorted-key UTF-8 JSON
// of {"hash", "parent", "seq", "state", "ts", "uid"}, where "state" is the Base64 of the save
// bytes (the empty text for none), "ts" the milliseconds since the start of the run that
// wrote it and "seq" its order among the records written in that millisecond.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/ByteArray.h"

namespace match3 {

struct BrowserSaveRecord {
    std::optional<std::string> hash;
    std::optional<std::string> parent;
    int64_t seq = 0;
    kestrel::ByteArray state;
    int64_t ts = 0;
    std::optional<std::string> uid;

    // Raises kestrel::Error beginning "record text: " and naming what does not read: the
    // Base64, the JSON, or the key whose value is missing or of the wrong kind.
    static BrowserSaveRecord Decode(std::string_view text);
    std::string encode() const;

    // Whether this record is newer than the other: the greater "ts", then the greater "seq".
    bool newerThan(const BrowserSaveRecord& other) const {
        return ts != other.ts ? ts > other.ts : seq > other.seq;
    }
};

}  // namespace match3
