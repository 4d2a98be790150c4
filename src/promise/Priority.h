#pragma once
// Priorities stored with shared-resource requests. They do not change the grant order.

namespace kestrel {

struct Priority {
    static constexpr int BACKGROUND = 10;
    static constexpr int NORMAL = 100;
    static constexpr int REALTIME = 1000;
};

}  // namespace kestrel
