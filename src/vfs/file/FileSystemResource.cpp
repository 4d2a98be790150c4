/*
 * Creates the slot pool on first use and hands the same one to every caller until a reset.
 */
#include "vfs/file/FileSystemResource.h"

namespace kestrel {

namespace {
SharedResourcePtr& Instance() {
    static SharedResourcePtr resource =
        SharedResource::Create("FileSystem", FileSystemResource::SLOTS);
    return resource;
}
}  // namespace

const SharedResourcePtr& FileSystemResource::Get() {
    return Instance();
}

void FileSystemResource::ResetForTesting() {
    // Operations that already fetched the old pool keep using it.
    Instance() = SharedResource::Create("FileSystem", SLOTS);
}

}  // namespace kestrel
