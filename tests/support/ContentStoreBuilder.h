#pragma once
// Test helper: builds a content store in memory (one index file, each file under the SHA-1 of
// its bytes) and puts it on a loopback server below a base path.

#include <map>
#include <string>

#include "crypto/SHA1.h"
#include "support/LoopbackHttpServer.h"

namespace testing_support {

class ContentStoreBuilder {
public:
    // A file at a content path ('scripts/startup.lua'); returns its hash.
    std::string add(const std::string& path, const std::string& bytes) {
        const std::string hash = kestrel::SHA1::hexDigest(bytes);
        files_[path] = {hash, bytes};
        return hash;
    }
    static std::string ContentPath(const std::string& hash) {
        return "/index/" + hash.substr(0, 2) + "/" + hash.substr(2);
    }
    // The index text, one "hash path" line per file, LF-ended.
    std::string index() const {
        std::string out;
        for (const auto& [path, file] : files_)
            out += file.first + " " + path + "\n";
        return out;
    }
    // Serves the index at prefix + "/index/list" and every file at its content path.
    void serveOn(LoopbackHttpServer& server, const std::string& prefix = "") const {
        server.serve(prefix + "/index/list", index());
        for (const auto& [path, file] : files_)
            server.serve(prefix + ContentPath(file.first), file.second);
    }

private:
    std::map<std::string, std::pair<std::string, std::string>> files_;
};

}  // namespace testing_support
