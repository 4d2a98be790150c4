#pragma once
// The user's local preferences: text keys with JSON-like values (null, booleans, numbers,
// texts, arrays, records), kept in the local record "userprefs" (local path "/"). Every
// change is written through to the record at once, as one whole-record write: when that
// write fails, the preferences stay as they were and the error propagates.
//
// Values are stored as compact JSON text with sorted record keys (so records read back in
// key order). Non-finite numbers become null and undefined becomes null; byte buffers, errors,
// native objects and texts that are not UTF-8 cannot be stored. Reading hands out a fresh value, so
// changing it changes no preference. A stored value that no longer parses is dropped with a warning
// when the record is opened; a record that cannot be read at all leaves the preferences empty, with
// a warning.

#include <optional>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "platform/LocalRecords.h"

namespace kestrel {

class UserPrefs {
public:
    static constexpr const char* RECORD_NAME = "userprefs";
    static constexpr const char* LOCAL_PATH = "/";

    // The process-wide preferences over the installed local record store, opened at first use
    // and kept open for the whole run.
    static UserPrefs& Instance();

    explicit UserPrefs(platform::LocalRecords& records);

    // The stored value, or none when the key is absent (a key set to null is present).
    std::optional<Value> read(std::string_view key) const;
    void write(std::string_view key, const Value& value);
    // Removes every key.
    void clear();

private:
    platform::LocalRecords& records_;
    platform::LocalRecords::Entries entries_;  // key and JSON text, as stored
};

}  // namespace kestrel
