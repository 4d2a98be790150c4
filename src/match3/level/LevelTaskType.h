#pragma once
// The goal task types a level can name, one per id of the engine's task id list and in its
// order. Made on first use and kept for the whole run; compared by identity.

#include <string_view>
#include <vector>

namespace match3 {

class LevelTaskType {
public:
    static const std::vector<const LevelTaskType*>& All();

    // The type with exactly that id (aliases are not known here); nullptr otherwise.
    static const LevelTaskType* Find(std::string_view id);

    std::string_view id;

    LevelTaskType(const LevelTaskType&) = delete;
    LevelTaskType& operator=(const LevelTaskType&) = delete;

private:
    friend class LevelTaskTypeTable;
    explicit LevelTaskType(std::string_view id) : id(id) {}
};

}  // namespace match3
