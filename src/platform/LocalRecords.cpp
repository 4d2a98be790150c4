#include "platform/LocalRecords.h"

#include <memory>

#include "platform/sqlite/SqliteLocalRecords.h"

namespace kestrel::platform {
namespace {

LocalRecords*& installed() {
    static LocalRecords* records = nullptr;
    return records;
}

LocalRecords& fallback() {
    static SqliteLocalRecords records;
    return records;
}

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
