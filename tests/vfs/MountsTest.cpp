/*
 * Checks how a table of mounts routes paths. The first added mount whose root contains the path
 * gets it, with that root removed, and an absolute path that no mount claims goes to the default
 * file system unchanged. The targets are NotingVfs objects that put their own name in front of the
 * path they were given, so a text such as "levels:/a.json" shows both who was asked and with what.
 */
#include <gtest/gtest.h>

#include <memory>

#include "vfs/PathParseError.h"
#include "vfs/VFSChunked.h"
#include "vfs/support/VfsRecorder.h"

using kestrel::Path;
using kestrel::VFSChunked;
using vfs_testing::NotingVfs;
using vfs_testing::VfsRecorder;

namespace {

// The base comes before vfs because members are built in declaration order and vfs{base} reads it.
// The order of the add calls matters too: /a goes in before /a/b and so hides it.
struct Mounts {
    std::shared_ptr<NotingVfs> base = std::make_shared<NotingVfs>("default");
    std::shared_ptr<NotingVfs> a = std::make_shared<NotingVfs>("a");
    std::shared_ptr<NotingVfs> ab = std::make_shared<NotingVfs>("ab");
    std::shared_ptr<NotingVfs> levels = std::make_shared<NotingVfs>("levels");
    VFSChunked vfs{base};
    Mounts() {
        vfs.add(Path::FromString("/a"), a);
        vfs.add(Path::FromString("/a/b"), ab);
        vfs.add(Path::FromString("/levels"), levels);
    }
};

}  // namespace

TEST(VFSChunked, RoutingTable) {
    // Roots are compared part by part, not as text, so /levelsx is outside /levels. A path equal
    // to a mount root arrives there as "/".
    const std::pair<const char*, const char*> rows[] = {
        {"/a/b/c", "a:/b/c"},  // the earlier mount wins over the longer one
        {"/a", "a:/"},
        {"/levels", "levels:/"},
        {"/levels/a.json", "levels:/a.json"},
        {"/levelsx/a.json", "default:/levelsx/a.json"},
        {"/", "default:/"},
        {"/other/x", "default:/other/x"},
    };
    Mounts m;
    for (const auto& [path, expected] : rows)
        EXPECT_EQ(m.vfs.resolveURI(Path::FromString(path)).value_or("none"), expected) << path;
}

TEST(VFSChunked, EveryOperationIsReRootedAlike) {
    Mounts m;
    VfsRecorder r;
    const Path p = Path::FromString("/levels/a.json");
    m.vfs.readFile(p, r);
    m.vfs.readDirectory(p, r);
    m.vfs.queryFileStats(p, r);
    EXPECT_EQ(m.levels->calls,
              (std::vector<std::string>{"read /a.json", "list /a.json", "stats /a.json"}));
    // The native path loses its mount root just as the address does; the "!" only marks which of
    // the two was asked for.
    EXPECT_EQ(m.vfs.resolveNativePath(p), "levels!/a.json");
    EXPECT_TRUE(m.base->calls.empty());
}

TEST(VFSChunked, AMountAtRootAddedFirstTakesEveryPath) {
    auto base = std::make_shared<NotingVfs>("default");
    VFSChunked vfs(base);
    // Root contains every absolute path, so the mount at /a added after it is not reached.
    vfs.add(Path::Root(), std::make_shared<NotingVfs>("root"));
    vfs.add(Path::FromString("/a"), std::make_shared<NotingVfs>("a"));
    EXPECT_EQ(vfs.resolveURI(Path::FromString("/a/x")), "root:/a/x");
}

TEST(VFSChunked, RelativePaths) {
    auto base = std::make_shared<NotingVfs>("default");
    VFSChunked vfs(base);
    try {
        vfs.add(Path::FromString("levels"), base);
        FAIL() << "a relative mount was accepted";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "chunnkedvfs_rel_path: relative path for chunked file system registered");
    }
    // Without mounts a relative path goes to the default file system as it is.
    EXPECT_EQ(vfs.resolveURI(Path::FromString("x")), "default:./x");
    // With one mount present the path has to be compared with an absolute root, and a relative
    // path cannot be. The throw comes before the listener hears anything, so not even a begin line
    // is recorded.
    vfs.add(Path::FromString("/levels"), base);
    VfsRecorder r;
    try {
        vfs.readFile(Path::FromString("x"), r);
        FAIL() << "a relative path was routed";
    } catch (const kestrel::PathParseError& e) {
        EXPECT_EQ(e.code(), "path_invalid_relativeto");
    }
    EXPECT_TRUE(r.lines.empty());
}
