#include "platform/LocalRecords.h"

#include "error/Error.h"

#if GEMVALE_SQLITE
#include "platform/sqlite/SqliteLocalRecords.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "platform/browser/LocalStorageRecords.h"
#endif

namespace kestrel::platform {
namespace {

LocalRecords*& installed() {
    static LocalRecords* records = nullptr;
    return records;
}

#if defined(__EMSCRIPTEN__) && GEMVALE_SQLITE
// In a page the records live in its localStorage, which outlives the page and is shared by the
// site's tabs; under node (no localStorage) in the SQLite file of the program's memory.
LocalRecords& fallback() {
    static const bool page = LocalStorageRecords::Available();
    if (page) {
        static LocalStorageRecords records;
        return records;
    }
    static SqliteLocalRecords records;
    return records;
}
#elif GEMVALE_SQLITE
LocalRecords& fallback() {
    static SqliteLocalRecords records;
    return records;
}
#else
// A build without SQLite has no default store: its host installs one.
LocalRecords& fallback() {
    throw Error("no local records store is installed (this build has no SQLite store)");
}
#endif

}  // namespace

LocalRecords& LocalRecords::current() {
    return installed() ? *installed() : fallback();
}

LocalRecords* LocalRecords::install(LocalRecords* records) {
    LocalRecords* previous = installed();
    installed() = records;
    return previous;
}

}  // namespace kestrel::platform
