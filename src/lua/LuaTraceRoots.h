#pragma once
// Lists, for every host object that a Lua userdata holds, one path from a root to it (the
// globals, the stacks of the context's threads, the registered types' method tables and
// metatables), breadth first, so each object appears under the first path that reaches it.
// Then, after a line of dashes, the handles of the context's handle table that no root
// reaches ("dangling ref to ..."), the usual cause of leaks across the host boundary.
//
// Queued values are held by registry references only until they are processed, so the
// walk needs only a few stack slots whatever the size of what it walks.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrel {

class LuaState;
class Object;

class LuaTraceRoots {
public:
    explicit LuaTraceRoots(LuaState& lua) : lua_(lua) {}
    std::string run();

private:
    struct PathNode {
        std::string text;
    };
    using PathPtr = std::shared_ptr<const PathNode>;
    struct Pending {
        PathPtr path;
        int ref;
    };

    // Queues the value at idx under the key, unless it was seen or cannot hold objects.
    void visit(int idx, const std::string& key);
    void processQueue();
    void handleTop();

    LuaState& lua_;
    PathPtr current_;
    std::unordered_set<const void*> visited_;
    std::unordered_set<const Object*> roots_;
    std::vector<Pending> queue_;
    std::vector<std::string> lines_;
};

}  // namespace kestrel
