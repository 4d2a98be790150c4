#pragma once
// One local save record as the local records hold it: each key's value as JSON text, the
// save bytes as a Base64 text. Reading names the key whose value does not read.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/LocalRecords.h"
#include "utils/ByteArray.h"

namespace match3 {

struct SlotRecordEntries {
    // Whether the record holds a "state" at all; a record without one never wins a read.
    bool hasState = false;
    kestrel::ByteArray state;
    std::optional<std::string> hash;
    std::optional<std::string> parent;
    std::optional<std::string> uid;
    int64_t seq = 0;

    // Raises kestrel::Error naming the key whose value is not what the record holds.
    static SlotRecordEntries Read(const kestrel::platform::LocalRecords::Entries& entries);
    // Raises kestrel::Error naming a text field that is not UTF-8, which Read would refuse.
    kestrel::platform::LocalRecords::Entries write() const;
};

}  // namespace match3
