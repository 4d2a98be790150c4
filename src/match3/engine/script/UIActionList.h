#pragma once
// The user-interface actions that level scripts add.

namespace match3 {

class UIActionList {
public:
    void reset() {}
};

}  // namespace match3
