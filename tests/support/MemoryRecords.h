#pragma once
// Local records held in memory, for tests that install them in place of the platform's store.

#include <map>
#include <string>
#include <string_view>

#include "platform/LocalRecords.h"

namespace kestrel::testsupport {

class MemoryRecords : public platform::LocalRecords {
public:
    Entries read(std::string_view name, std::string_view path) override {
        return records[std::string(name) + "@" + std::string(path)];
    }
    void write(std::string_view name, std::string_view path, const Entries& entries) override {
        records[std::string(name) + "@" + std::string(path)] = entries;
        ++writes;
    }
    // By "name@path".
    std::map<std::string, Entries> records;
    int writes = 0;
};

}  // namespace kestrel::testsupport
