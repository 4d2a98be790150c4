#pragma once
// Reads files of the application package by their package-relative path ("index/list",
// "index/3f/a9c1..."): a promise of the file's bytes, rejected with what the reader reports.

#include <string>

#include "promise/Promise.h"

namespace kestrel {

class IPackageReader {
public:
    virtual ~IPackageReader() = default;
    virtual PromisePtr loadFile(const std::string& packagePath) = 0;
};

}  // namespace kestrel
