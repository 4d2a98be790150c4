#pragma once
// A folder at a fixed path (for tests whose output shows the path), held by one test process
// at a time: the cases run side by side as processes of their own, and one case's start would
// otherwise empty the folder another is using. The hold is a lock on a file beside the folder,
// which the system lets go when the process ends, however it ends.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrel::testsupport {

class FixedFolder {
public:
    explicit FixedFolder(std::filesystem::path path) : path_(std::move(path)) {
        const std::string lock = path_.string() + ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock '" + lock + "'");
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~FixedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        ::close(fd_);
    }
    FixedFolder(const FixedFolder&) = delete;
    FixedFolder& operator=(const FixedFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace kestrel::testsupport
