/*
 * Keeps one process-wide slot for the file backend and falls back to a POSIX one, built on first
 * use, while the slot is null. The path helpers work on text alone and never touch the disk.
 */
#include "platform/LocalFiles.h"

#include "platform/posix/PosixLocalFiles.h"

namespace kestrel::platform {

namespace {

ILocalFiles& Default() {
    static PosixLocalFiles files;
    return files;
}

ILocalFiles*& Installed() {
    static ILocalFiles* files = nullptr;
    return files;
}

}  // namespace

ILocalFiles& LocalFiles::current() {
    ILocalFiles* files = Installed();
    return files ? *files : Default();
}

ILocalFiles* LocalFiles::install(ILocalFiles* files) {
    // Taken through current(), so the result is never null: with nothing installed it points to
    // the default backend.
    ILocalFiles* previous = &current();
    Installed() = files;
    return previous;
}

std::string LocalFiles::NameOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string LocalFiles::Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace kestrel::platform
