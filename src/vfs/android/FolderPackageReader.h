#pragma once
// A package reader over a local folder that holds the package's files, read with LoadFile.
// A package path must stay inside the folder: one that starts with "/" or has an empty, "."
// or ".." part is refused with "package_path_invalid".

#include <string>

#include "vfs/android/IPackageReader.h"

namespace kestrel {

class FolderPackageReader : public IPackageReader {
public:
    explicit FolderPackageReader(std::string folder) : folder_(std::move(folder)) {}
    PromisePtr loadFile(const std::string& packagePath) override;

private:
    std::string folder_;
};

}  // namespace kestrel
