#pragma once
// What the editor remembers across runs: the path last chosen in the open or save dialog, or
// opened by path, in the local record "gemvale/editor/state" (local path "/", the key
// "lastPath" holding JSON text). Reading opens the record each time; writing stores the text
// and flushes at once.

#include <optional>
#include <string>

namespace match3 {

class EditorState {
public:
    static constexpr const char* RecordName = "gemvale/editor/state";
    static constexpr const char* LocalPath = "/";

    // None when absent or unreadable (logged).
    std::optional<std::string> lastPath() const;
    // Raises kestrel::Error when the record cannot be written; the old one stays.
    void setLastPath(const std::string& path);
};

}  // namespace match3
