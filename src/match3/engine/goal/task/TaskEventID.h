#pragma once
// The ids of a goal task's timed events; the only one is the finish.

#include <string_view>

namespace match3 {

class TaskEventID {
public:
    static const TaskEventID TaskFinished;

    TaskEventID(const TaskEventID&) = delete;
    TaskEventID& operator=(const TaskEventID&) = delete;
    constexpr explicit TaskEventID(std::string_view id) : id(id) {}

    const std::string_view id;
};

inline constexpr TaskEventID TaskEventID::TaskFinished{"task_finished"};

}  // namespace match3
