#pragma once
// The application log on disk: "logfile" in the application's storage folder, rotated to
// "logfile.1" ... "logfile.<rotation>" (logfile.1 the newest) once it reaches maxLogSize
// bytes. Every line is written before log() returns. File failures never reach the caller:
// a failed write loses its line, failed moves and deletes are ignored, and without an open
// file the log goes on without writing.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "log/Logger.h"

namespace kestrel {

class RotationFileLog : public ILogHandler, public ILogBuffer {
public:
    // Rotates an existing logfile that already reached maxLogSize, then appends the startup
    // line. The folder is the storage folder at the time of construction.
    RotationFileLog(int maxLogSize, int rotation);
    ~RotationFileLog() override;
    RotationFileLog(const RotationFileLog&) = delete;
    RotationFileLog& operator=(const RotationFileLog&) = delete;

    bool willAccept(const LogLevel&) override { return true; }
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data) override;
    // The older files from oldest to newest, then the current one; unreadable files are
    // skipped. The current file is closed and opened again for appending.
    ByteArray getCollectedLog() override;

    // The file of index i: 0 is "logfile", i > 0 is "logfile.<i>".
    std::filesystem::path fileOf(int index) const;

private:
    void writeScratch();
    void rotate();
    void open();
    void close();

    int maxLogSize_;
    int rotation_;
    int64_t logSize_ = 0;
    std::FILE* stream_ = nullptr;
    std::string scratch_;
    std::filesystem::path folder_;
};

}  // namespace kestrel
