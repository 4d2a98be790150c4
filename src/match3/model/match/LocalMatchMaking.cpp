/*
 * Reads a level's stored score distribution by its content hash. PathOf turns the hash into a
 * path, and requestMMData reads that file and parses its bytes; each handled failure on the way
 * becomes the same rejection with null, so a caller has one case to deal with.
 */
#include "match3/model/match/LocalMatchMaking.h"

#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace match3 {

// "abcdef" gives "/matchmaking/ab/cdef/mminfo". Three characters are the least that leave
// something for the second folder name.
std::string LocalMatchMaking::PathOf(const std::string& hash) {
    if (hash.size() < 3 || hash.find('/') != std::string::npos)
        return "";
    return "/matchmaking/" + hash.substr(0, 2) + "/" + hash.substr(2) + "/mminfo";
}

kestrel::PromisePtr LocalMatchMaking::requestMMData(const std::string& hash) const {
    const std::string path = PathOf(hash);
    kestrel::IVirtualFileSystem* vfs = fileSystem_ ? fileSystem_() : nullptr;
    if (path.empty() || !vfs)
        return kestrel::Promise::Reject(kestrel::Value(nullptr));
    kestrel::PromisePtr read;
    try {
        read = kestrel::VFSReadFilePromise::Read(*vfs, kestrel::Path::FromString(path));
    } catch (const kestrel::Error&) {
        // A hash whose characters make no path names no file.
        return kestrel::Promise::Reject(kestrel::Value(nullptr));
    }
    return read->then(
        [](const kestrel::Value& bytes) {
            if (!bytes.isBytes())
                return kestrel::Value(kestrel::Promise::Reject(kestrel::Value(nullptr)));
            // The parse error is caught here to keep the rejection reason null; a handler reports
            // failure by returning a rejected promise as its value.
            try {
                return kestrel::JsonParser::parse(bytes.asBytes()->view());
            } catch (const kestrel::Error&) {
                return kestrel::Value(kestrel::Promise::Reject(kestrel::Value(nullptr)));
            }
        },
        [](const kestrel::Value&) {
            return kestrel::Value(kestrel::Promise::Reject(kestrel::Value(nullptr)));
        });
}

}  // namespace match3
