/*
 * Builds one type object per known id on first use and finds them by linear scan.
 */
#include "match3/level/LevelTaskType.h"

#include "match3/level/TaskTypeID.h"

namespace match3 {

class LevelTaskTypeTable {
public:
    LevelTaskTypeTable() {
        types.reserve(TaskTypeID::All.size());
        for (std::string_view id : TaskTypeID::All)
            types.push_back(new LevelTaskType(id));
    }
    std::vector<const LevelTaskType*> types;
};

const std::vector<const LevelTaskType*>& LevelTaskType::All() {
    // Allocated once and not deleted, so the type pointers stay valid even while other static
    // objects are destroyed at exit.
    static const LevelTaskTypeTable* table = new LevelTaskTypeTable();
    return table->types;
}

const LevelTaskType* LevelTaskType::Find(std::string_view id) {
    for (const LevelTaskType* type : All()) {
        if (type->id == id)
            return type;
    }
    return nullptr;
}

}  // namespace match3
