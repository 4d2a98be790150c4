#pragma once
// Persistent local records: named sets of text keys with text values that outlive the
// process. A record is found by its name and its local path, and is read and written whole;
// a write replaces the record in one step, so a failure or a crash never leaves half a
// record (the previous one stays). Failures raise a kestrel::Error naming the record and the
// cause. Callers store their values as JSON text.
//
// The installed store is process-wide; by default it is the SQLite store in the
// application's storage folder, opened on first use, and in a web page the page's
// localStorage.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::platform {

class LocalRecords {
public:
    // Keys with their values, in the order they were written; keys are distinct.
    using Entries = std::vector<std::pair<std::string, std::string>>;

    virtual ~LocalRecords() = default;

    // The record's entries; empty when the record was never written.
    virtual Entries read(std::string_view name, std::string_view localPath) = 0;
    // Replaces the record with the entries (none removes it).
    virtual void write(std::string_view name, std::string_view localPath,
                       const Entries& entries) = 0;

    static LocalRecords& current();
    // Replaces the store (null restores the default); returns the previous one. The store
    // must outlive its installation.
    static LocalRecords* install(LocalRecords* records);
};

}  // namespace kestrel::platform
