#pragma once
// The field's goal watcher: pieces raise their goal events here.

namespace match3 {

class GoalEventDispatcher {
public:
    void reset() {}
};

}  // namespace match3
