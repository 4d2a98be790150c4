#pragma once
// The process-wide table of goal kinds: one immutable task type per id, built once on first
// use in the fixed registration order and found by id (the aliases lead to the type of their
// target). Every id of the game is known with the family that serves it.

#include <string_view>
#include <vector>

namespace match3 {

class TaskType;

class TaskTypeRegistry {
public:
    struct Entry {
        std::string_view id;
        std::string_view family;
        TaskType* type;
    };

    // The type of the id or alias; none for any other text.
    static TaskType* Get(std::string_view id);
    // The entry of the id or alias; none for a text that is neither.
    static const Entry* Find(std::string_view id);
    // Every id in registration order.
    static const std::vector<Entry>& Entries();
    // The types in registration order.
    static const std::vector<TaskType*>& All();
};

}  // namespace match3
