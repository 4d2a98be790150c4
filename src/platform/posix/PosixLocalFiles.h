#pragma once
// The local disk through POSIX calls (also what the web build's node file system provides).
// Reads and listings run in steps on zero-delay platform timers, so their events never come
// from inside the opening call; a write goes to a temporary file in the target's folder,
// which commit() syncs and renames over the target.

#include "platform/LocalFiles.h"

namespace kestrel::platform {

class PosixLocalFiles : public ILocalFiles {
public:
    // The most bytes one read step takes from the file.
    static constexpr size_t READ_STEP = 1 << 20;

    int64_t fileSize(const std::string& path) override;
    std::unique_ptr<IFileReadStream> openRead(const std::string& path,
                                              IFileReadEvents& events) override;
    std::unique_ptr<IFileWriteStream> openReplace(const std::string& path,
                                                  IFileWriteEvents& events) override;
    std::unique_ptr<IPendingListing> listAsync(const std::string& folder,
                                               IListingEvents& events) override;
    FileInfo info(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    std::string fileUrl(const std::string& path) override;
    void createFolders(const std::string& folder) override;
    void removeFile(const std::string& path) override;
    void readWhole(const std::string& path, std::vector<uint8_t>& out) override;
    void replaceWhole(const std::string& path, const uint8_t* bytes, size_t count) override;
};

}  // namespace kestrel::platform
