/*
 * Reads package files from an ordinary folder. The path is checked as text before it is joined to
 * the folder, and the read itself is left to LoadFile.
 */
#include "vfs/android/FolderPackageReader.h"

#include "error/KestrelError.h"
#include "platform/LocalFiles.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

namespace {

// The path is not normalised: "a/../b" is refused although it would end up inside the folder, and
// so is "index//list" for its empty middle part.
bool StaysInside(const std::string& path) {
    if (path.empty())
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

}  // namespace

PromisePtr FolderPackageReader::loadFile(const std::string& packagePath) {
    // A bad path comes back as a rejected promise rather than an exception, so callers handle it
    // like a failed read.
    if (!StaysInside(packagePath))
        return Promise::Reject(Value::error(KestrelError(
            "package_path_invalid", "Package path $(path) names no file inside the package",
            std::make_shared<Record>(Record{{"path", packagePath}}))));
    return LoadFile::RunWithPromise(platform::LocalFiles::Join(folder_, packagePath));
}

}  // namespace kestrel
