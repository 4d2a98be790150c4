#pragma once
// The error reports not yet sent, oldest first, at most MaxPending. In the applications the
// list lives in the local record "gemvale/errors" (local path "/") under the key "pending" as
// a JSON list of texts, and every operation first takes the record's list; inside a page the
// list lives in memory only.
//
// A stored value that is not a list counts as none pending (with a warning naming the record);
// entries of a stored list that are not texts are dropped.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace match3 {

class CrashHandlerStorage {
public:
    static constexpr size_t MaxPending = 5;
    static constexpr const char* RECORD = "gemvale/errors";
    static constexpr const char* LOCAL_PATH = "/";
    static constexpr const char* KEY = "pending";

    // Made on first use for the running host (persistent unless inside a page).
    static CrashHandlerStorage& Instance();

    explicit CrashHandlerStorage(bool persistent) : persistent_(persistent) {}

    // The pending list; none when nothing was ever put or it was cleared.
    std::optional<std::vector<std::string>> readPending();
    // Appends the text and keeps the MaxPending newest. The list in memory has the text even
    // when writing the record then fails (which raises naming the record).
    void putPending(const std::string& text);
    // None pending afterwards.
    void clearPending();
    // Drops the oldest occurrence of each sent text, so that reports filed while the send was
    // in flight stay pending; clears the list when none remain.
    void removeSent(const std::vector<std::string>& sent);

    bool persistent() const { return persistent_; }

private:
    void loadRecord();
    // Writes the list in memory to the record (applications only).
    void storeList();

    bool persistent_;
    std::optional<std::vector<std::string>> pending_;
};

}  // namespace match3
