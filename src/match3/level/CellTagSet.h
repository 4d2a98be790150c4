#pragma once
// The ordered tag definitions of a level, owned by the set. Level files refer to a tag by
// its position here.

#include <cstdint>
#include <string_view>
#include <vector>

namespace match3 {

class CellTag;

class CellTagSet {
public:
    CellTagSet() = default;
    CellTagSet(const CellTagSet&) = delete;
    CellTagSet& operator=(const CellTagSet&) = delete;
    ~CellTagSet() { reset(); }

    // Appends (repeats are not checked); the set takes ownership.
    void add(CellTag* tag);
    // Takes the tag out without disposing it; the index it had, or -1.
    int32_t remove(const CellTag* tag);
    const std::vector<CellTag*>& getTags() const { return tags_; }
    // Raises kestrel::RangeError for an index outside the list.
    CellTag& getAt(int32_t index) const;
    int32_t count() const { return static_cast<int32_t>(tags_.size()); }
    // The first tag with that name, or nullptr.
    CellTag* findByName(std::string_view name) const;
    // Disposes every tag, last first.
    void reset();
    // Exchanges the tags of the two sets.
    void swap(CellTagSet& other) { tags_.swap(other.tags_); }

private:
    std::vector<CellTag*> tags_;
};

}  // namespace match3
