#pragma once
// Local records in one SQLite database file ("localrecords.sqlite") in a folder, by default
// the application's storage folder. The database is opened on first use and kept open.
// A record write is one transaction; every statement is prepared once and takes names,
// keys and values only as bound parameters. A folder on a read-only file system is read as
// it is (no records when it holds no database) and every write fails naming it.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/LocalRecords.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kestrel::platform {

class SqliteLocalRecords final : public LocalRecords {
public:
    static constexpr const char* FILE_NAME = "localrecords.sqlite";

    // The database in StorageFolder::path() as it is at first use.
    SqliteLocalRecords();
    explicit SqliteLocalRecords(std::filesystem::path folder);
    ~SqliteLocalRecords() override;
    SqliteLocalRecords(const SqliteLocalRecords&) = delete;
    SqliteLocalRecords& operator=(const SqliteLocalRecords&) = delete;

    Entries read(std::string_view name, std::string_view localPath) override;
    void write(std::string_view name, std::string_view localPath, const Entries& entries) override;

private:
    void open(std::string_view name, std::string_view localPath);
    void close();
    void checkSize(std::string_view name, std::string_view localPath, const char* doing,
                   std::string_view text) const;
    [[noreturn]] void fail(std::string_view name, std::string_view localPath, const char* doing,
                           const std::string& cause) const;

    std::optional<std::filesystem::path> folder_;
    std::filesystem::path file_;
    bool readOnly_ = false;
    bool noDatabase_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace kestrel::platform
