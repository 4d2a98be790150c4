/*
 * Formats each message into a reused buffer, appends it to the current file and rotates the files
 * once the size limit is reached. The constructor picks the folder and opens or rotates the log
 * before writing the startup line. An empty folder path means there is no file log, and a null
 * stream means that lines are dropped. The running size is counted from the bytes written, so it
 * must be reset whenever a new file is started.
 */
#include "log/RotationFileLog.h"

#include <system_error>

#include "log/LogLine.h"
#include "platform/StorageFolder.h"

namespace kestrel {
namespace {

void appendFile(std::vector<uint8_t>& out, const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return;
    uint8_t chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    std::fclose(in);
}

}  // namespace

RotationFileLog::RotationFileLog(int maxLogSize, int rotation)
    : maxLogSize_(maxLogSize), rotation_(rotation < 0 ? 0 : rotation) {
    try {
        folder_ = platform::StorageFolder::path();
        std::error_code ec;
        std::uintmax_t size = std::filesystem::file_size(fileOf(0), ec);
        // On failure, such as a missing file, file_size returns the largest unsigned value, so the
        // error code decides and the size counts as 0.
        logSize_ = ec ? 0 : static_cast<int64_t>(size);
        if (logSize_ >= maxLogSize_)
            rotate();
        else
            open();
        scratch_ = LogLine::Startup();
        writeScratch();
    } catch (...) {
        // No storage folder (or no memory to name the files): go on without a file log.
        close();
        // The empty path keeps open() and getCollectedLog() from touching files later on.
        folder_.clear();
    }
}

RotationFileLog::~RotationFileLog() {
    close();
}

std::filesystem::path RotationFileLog::fileOf(int index) const {
    return folder_ / (index == 0 ? std::string("logfile") : "logfile." + std::to_string(index));
}

void RotationFileLog::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                          const Value& data) {
    try {
        scratch_.clear();
        LogLine::AppendTo(scratch_, level, sender, tmpl, data);
        writeScratch();
    } catch (...) {
        // Logging never raises to the code that logs.
        scratch_.clear();
    }
}

void RotationFileLog::writeScratch() {
    scratch_ += '\n';
    if (stream_) {
        size_t written = std::fwrite(scratch_.data(), 1, scratch_.size(), stream_);
        // Flushed per line, so the text has left the stdio buffer before log() returns.
        std::fflush(stream_);
        logSize_ += static_cast<int64_t>(written);
    }
    scratch_.clear();
    // Checked after the write, so a line is not split: with a limit of 100 and 98 bytes present, a
    // 10-byte line makes 108 and then the file rotates.
    if (stream_ && logSize_ >= maxLogSize_)
        rotate();
}

void RotationFileLog::rotate() {
    close();
    std::error_code ec;
    std::filesystem::remove(fileOf(rotation_), ec);
    // Goes from the oldest down so that no move overwrites a file still to be moved. With rotation
    // 2, logfile.2 is deleted, logfile.1 becomes logfile.2 and logfile becomes logfile.1.
    for (int i = rotation_ - 1; i >= 0; --i)
        std::filesystem::rename(fileOf(i), fileOf(i + 1), ec);
    // Deletes the current file when rotation is 0, where the loop does nothing, or when its move
    // failed, so that the next one starts empty.
    std::filesystem::remove(fileOf(0), ec);
    open();
    logSize_ = 0;
}

void RotationFileLog::open() {
    // Without a known folder nothing is opened, rather than a file in the working directory.
    if (!folder_.empty())
        stream_ = std::fopen(fileOf(0).c_str(), "ab");
}

void RotationFileLog::close() {
    if (stream_)
        std::fclose(stream_);
    // Cleared so that a second close does nothing and writeScratch() skips the file.
    stream_ = nullptr;
}

ByteArray RotationFileLog::getCollectedLog() {
    std::vector<uint8_t> out;
    if (folder_.empty())
        return ByteArray();
    try {
        close();
        for (int i = rotation_; i >= 0; --i)
            appendFile(out, fileOf(i));
    } catch (...) {
        // Collecting never fails: what was read so far is handed out.
    }
    // Appending continues at the end of the same file, so logSize_ still holds.
    open();
    return ByteArray(std::move(out));
}

}  // namespace kestrel
