/*
 * Lends reusable lists in stack order: each release gives back the latest acquire.
 */
#include "match3/level/KeySnapshot.h"

#include <memory>

namespace match3 {

namespace {

struct ListStack {
    // Held by pointer, so lent references survive growth of this vector.
    std::vector<std::unique_ptr<std::vector<int32_t>>> lists;
    size_t depth = 0;
};

ListStack& stack() {
    static auto* s = new ListStack();
    return *s;
}

}  // namespace

std::vector<int32_t>& KeySnapshot::acquire() {
    ListStack& s = stack();
    if (s.depth == s.lists.size())
        s.lists.push_back(std::make_unique<std::vector<int32_t>>());
    // A reused list keeps its old contents.
    return *s.lists[s.depth++];
}

void KeySnapshot::release() {
    --stack().depth;
}

}  // namespace match3
