#include "vfs/promise/DataRegistry.h"

#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

PromisePtr DataRegistry::request(std::string_view id) {
    return VFSReadFilePromise::Read(*vfs_, Path::FromString(id));
}

}  // namespace kestrel
