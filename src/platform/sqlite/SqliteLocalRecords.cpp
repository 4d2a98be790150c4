#include "platform/sqlite/SqliteLocalRecords.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "error/Error.h"
#include "platform/StorageFolder.h"

namespace kestrel::platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    " record TEXT NOT NULL, path TEXT NOT NULL, position INTEGER NOT NULL,"
    " key TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (record, path, key))";
// A record replaced frees its pages. Zeroing them (SQLite's secure deletion, on by default
// in some builds) writes each into the journal first, so that once the folder is nearly full
// no record could be replaced, however small the new one. Deleted content is still zeroed
// where its page is written anyway, which holds every small record (keys, tokens) whole; only
// the pages of large values (save states) are left as they are, free for the next writes.
constexpr const char* kSecureDelete = "PRAGMA secure_delete = FAST";
constexpr const char* kSelect =
    "SELECT key, value FROM entries WHERE record = ?1 AND path = ?2 ORDER BY position";
constexpr const char* kDelete = "DELETE FROM entries WHERE record = ?1 AND path = ?2";
constexpr const char* kInsert =
    "INSERT INTO entries (record, path, position, key, value) VALUES (?1, ?2, ?3, ?4, ?5)";

// Binds a text without copying; the text must outlive the statement's step and fit an int.
bool bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int length = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// Resets a statement when the scope ends, so that its bindings never outlive their texts.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The records hold private keys and tokens: the folder is made or narrowed to 0700 and the
// database file created or narrowed to 0600 before SQLite opens it (its journal files take the
// file's mode). Modes already right are left alone, so that a folder that cannot be written
// (a read-only file system) still opens for reading: `readOnly` is then set. Returns the cause
// of a failure, empty when both are in place.
std::string restrictToOwner(const std::filesystem::path& folder, const std::filesystem::path& file,
                            bool& readOnly) {
    namespace fs = std::filesystem;
    readOnly = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) {
        const fs::perms perms = fs::status(folder, ec).permissions();
        if (!ec && (perms & fs::perms::mask) != fs::perms::owner_all)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (ec == std::errc::read_only_file_system) {
        readOnly = true;
        return std::string();
    }
    if (ec)
        return "cannot keep the folder " + folder.string() + " to its owner: " + ec.message();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EROFS) {
        readOnly = true;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? std::string()
                                   : "cannot read " + file.string() + ": " + std::strerror(errno);
    }
    if (fd < 0)
        return "cannot create " + file.string() + ": " + std::strerror(errno);
    struct stat info {};
    bool narrowed = ::fstat(fd, &info) == 0 && (info.st_mode & 0777) == 0600;
    if (!narrowed && !readOnly)
        narrowed = ::fchmod(fd, 0600) == 0;
    const int error = errno;
    ::close(fd);
    if (!narrowed && !readOnly)
        return "cannot keep " + file.string() + " to its owner: " + std::strerror(error);
    return std::string();
}

}  // namespace

SqliteLocalRecords::SqliteLocalRecords() = default;

SqliteLocalRecords::SqliteLocalRecords(std::filesystem::path folder) : folder_(std::move(folder)) {}

SqliteLocalRecords::~SqliteLocalRecords() {
    close();
}

void SqliteLocalRecords::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(insert_);
    select_ = delete_ = insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteLocalRecords::fail(std::string_view name, std::string_view localPath, const char* doing,
                              const std::string& cause) const {
    throw Error("local record \"" + std::string(name) + "\" (path \"" + std::string(localPath) +
                "\"): cannot " + doing + ": " + cause + " (" + file_.string() + ")");
}

void SqliteLocalRecords::open(std::string_view name, std::string_view localPath) {
    if (db_ || noDatabase_)
        return;
    std::filesystem::path folder = folder_ ? *folder_ : StorageFolder::path();
    file_ = folder / FILE_NAME;
    if (std::string cause = restrictToOwner(folder, file_, readOnly_); !cause.empty())
        fail(name, localPath, "open the database", cause);
    if (readOnly_ && !std::filesystem::exists(file_)) {
        // A read-only folder without a database holds no records.
        noDatabase_ = true;
        return;
    }
    // On a read-only folder the database is read as it is: nothing can change it meanwhile.
    std::string readOnlyUri = "file:";
    for (const char c : file_.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            readOnlyUri += '%';
            readOnlyUri += kHex[static_cast<unsigned char>(c) >> 4];
            readOnlyUri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            readOnlyUri += c;
        }
    }
    readOnlyUri += "?immutable=1";
    int rc = readOnly_ ? sqlite3_open_v2(readOnlyUri.c_str(), &db_,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(file_.c_str(), &db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db_, 2000);
    if (rc != SQLITE_OK ||
        (!readOnly_ && (sqlite3_exec(db_, kSecureDelete, nullptr, nullptr, nullptr) != SQLITE_OK ||
                        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)) ||
        sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kDelete, -1, &delete_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK) {
        std::string cause = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        fail(name, localPath, "open the database", cause);
    }
}

void SqliteLocalRecords::checkSize(std::string_view name, std::string_view localPath,
                                   const char* doing, std::string_view text) const {
    if (text.size() > static_cast<size_t>(INT_MAX))
        fail(name, localPath, doing,
             "a text of " + std::to_string(text.size()) + " bytes is too large");
}

LocalRecords::Entries SqliteLocalRecords::read(std::string_view name, std::string_view localPath) {
    checkSize(name, localPath, "read", name);
    checkSize(name, localPath, "read", localPath);
    open(name, localPath);
    if (noDatabase_)
        return {};
    StatementUse use(select_);
    if (!bindText(select_, 1, name) || !bindText(select_, 2, localPath))
        fail(name, localPath, "read", sqlite3_errmsg(db_));
    Entries entries;
    int rc;
    while ((rc = sqlite3_step(select_)) == SQLITE_ROW)
        entries.emplace_back(columnText(select_, 0), columnText(select_, 1));
    if (rc != SQLITE_DONE)
        fail(name, localPath, "read", sqlite3_errmsg(db_));
    return entries;
}

void SqliteLocalRecords::write(std::string_view name, std::string_view localPath,
                               const Entries& entries) {
    checkSize(name, localPath, "write", name);
    checkSize(name, localPath, "write", localPath);
    for (const auto& [key, value] : entries) {
        checkSize(name, localPath, "write", key);
        checkSize(name, localPath, "write", value);
    }
    open(name, localPath);
    if (readOnly_)
        fail(name, localPath, "write",
             "the folder " + file_.parent_path().string() + " is read-only");
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(name, localPath, "write", sqlite3_errmsg(db_));
    auto run = [&](sqlite3_stmt* statement, auto bind) {
        StatementUse use(statement);
        return bind(statement) && sqlite3_step(statement) == SQLITE_DONE;
    };
    bool ok = run(delete_, [&](sqlite3_stmt* s) {
        return bindText(s, 1, name) && bindText(s, 2, localPath);
    });
    int64_t position = 0;
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
        ok = run(insert_, [&](sqlite3_stmt* s) {
            return bindText(s, 1, name) && bindText(s, 2, localPath) &&
                   sqlite3_bind_int64(s, 3, position++) == SQLITE_OK && bindText(s, 4, it->first) &&
                   bindText(s, 5, it->second);
        });
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    std::string cause = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    fail(name, localPath, "write", cause);
}

}  // namespace kestrel::platform
