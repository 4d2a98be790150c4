#pragma once
// Local records in the page's localStorage (web build): each record and path is one item,
// named "gemvale-records:" followed by the JSON text [path, name], holding the JSON text
// [[key, value], ...] in the written order. Reads and writes are synchronous and go straight
// to the page's storage, so every tab of the site sees a write at once. Names, keys and
// values must be UTF-8; an item that is not such a list of distinct keys, a refused write (the
// storage is full or blocked) and text that is not UTF-8 raise a kestrel::Error naming the
// record and the cause, never its values.

#include "platform/LocalRecords.h"

#if defined(__EMSCRIPTEN__)

namespace kestrel::platform {

class LocalStorageRecords final : public LocalRecords {
public:
    // Whether the page has a localStorage this program may use (node has none).
    static bool Available();

    Entries read(std::string_view name, std::string_view localPath) override;
    void write(std::string_view name, std::string_view localPath, const Entries& entries) override;
};

}  // namespace kestrel::platform

#endif
