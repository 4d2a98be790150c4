#pragma once
// One goal task of a level: a task type and the amount it asks for.

#include <cstdint>

namespace match3 {

class LevelTaskType;

class LevelTask {
public:
    static LevelTask Make(const LevelTaskType& type, int32_t count) { return {&type, count}; }

    const LevelTaskType* type = nullptr;
    int32_t count = 0;
};

}  // namespace match3
