/*
 * Keeps tags in insertion order, since their positions serve as their numbers, and finds them by
 * pointer, index or name.
 */
#include "match3/level/CellTagSet.h"

#include <string>

#include "error/Error.h"
#include "match3/level/CellTag.h"
#include "match3/level/OwnedList.h"

namespace match3 {

void CellTagSet::add(CellTag* tag) {
    tags_.push_back(tag);
}

// Ownership passes back to the caller. Later tags move down by one: taking out index 1 of three
// returns 1, and the former tag 2 becomes tag 1.
int32_t CellTagSet::remove(const CellTag* tag) {
    for (size_t i = 0; i < tags_.size(); ++i) {
        if (tags_[i] == tag) {
            tags_.erase(tags_.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

CellTag& CellTagSet::getAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= tags_.size()) {
        throw kestrel::RangeError("tag index " + std::to_string(index) + " is out of bounds (" +
                                  std::to_string(tags_.size()) + " tags)");
    }
    return *tags_[static_cast<size_t>(index)];
}

CellTag* CellTagSet::findByName(std::string_view name) const {
    for (CellTag* tag : tags_) {
        // A tag without a name matches nothing, not even an empty name.
        if (tag->name && *tag->name == name)
            return tag;
    }
    return nullptr;
}

void CellTagSet::reset() {
    OwnedList::DisposeAll(tags_);
}

}  // namespace match3
